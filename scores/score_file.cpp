// The best-times file "QV1.SAV": "Q&V", version 1, the ten table rows and a
// check value over the times of the eight ranked rows. Everything on disk is
// little-endian and written byte by byte, whatever the machine's byte order.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scores/hi_score.h"
#include "scores/save_place.h"

namespace qv {

Score_row hi_score[SCORE_ROWS];
Score_row Unsaved_score[RANKED_ROWS];  // see Note_unsaved

constexpr int ROW_BYTES = 42;
constexpr int TABLE_BYTES = ROW_BYTES * SCORE_ROWS;  // 420
constexpr int TABLE_AT = 4;
constexpr int CHECK_AT = TABLE_AT + TABLE_BYTES;  // 424
static_assert(CHECK_AT + 4 == SAVE_FILE_SIZE, "signature, version, table, check value");

// The sum the file carries: the 24 times of rows 0 to 7, as signed 16-bit values.
static int32_t Time_sum(const Score_row* table) {
  int32_t sum = 0;
  for (int i = 0; i < RANKED_ROWS; i++)
    for (int j = 0; j < 3; j++) sum += table[i].best_time[j];
  return sum;
}

static void Pack_table(const Score_row* table, unsigned char* out) {
  for (int i = 0; i < SCORE_ROWS; i++) {
    unsigned char* row = out + i * ROW_BYTES;
    std::memcpy(row, table[i].best_name, 36);
    for (int j = 0; j < 3; j++) {
      uint16_t t = (uint16_t)table[i].best_time[j];
      row[36 + 2 * j] = (unsigned char)(t & 0xFF);
      row[37 + 2 * j] = (unsigned char)(t >> 8);
    }
  }
}

static void Unpack_table(const unsigned char* in, Score_row* table) {
  for (int i = 0; i < SCORE_ROWS; i++) {
    const unsigned char* row = in + i * ROW_BYTES;
    std::memcpy(table[i].best_name, row, 36);
    for (int j = 0; j < 3; j++) table[i].best_time[j] = (int16_t)(uint16_t)(row[36 + 2 * j] | (row[37 + 2 * j] << 8));
  }
}

// Reads up to `size` bytes, stopping only at the end of the file or an error.
static int Read_upto(int fd, unsigned char* buf, int size) {
  int got = 0;
  while (got < size) {
    ssize_t n = read(fd, buf + got, (size_t)(size - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += (int)n;
  }
  return got;
}

static bool Write_all(int fd, const unsigned char* buf, int size) {
  int done = 0;
  while (done < size) {
    ssize_t n = write(fd, buf + done, (size_t)(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += (int)n;
  }
  return true;
}

// What start-up puts in when no valid file is found. Only the first byte of
// each name is cleared; the rest of the field carries no meaning. Rows 8
// and 9 keep whatever a refused file brought.
void Default_scores(void) {
  for (int i = 0; i < RANKED_ROWS; i++)
    for (int j = 0; j < 3; j++) {
      hi_score[i].best_name[j][0] = '\0';
      hi_score[i].best_time[j] = NO_TIME;
    }
}

// A time some game could have finished in: up to 99 minutes of 0 to 59
// seconds, in the 99th minute up to 99 seconds (the clock counts on there),
// below NO_TIME; or NO_TIME itself, an empty place.
static bool Possible_time(int16_t t) {
  if (t == NO_TIME) return true;
  if (t < 0 || t > NO_TIME) return false;
  return t / 100 == 99 || t % 100 <= 59;
}

// DEPARTURE: a time no game can write is an empty place (DEPARTURES.md, Best-times file).
// That is a negative one, 60 seconds or more below the 99th minute, or one
// past 9999.
static void Empty_impossible_times(Score_row* table) {
  for (int i = 0; i < RANKED_ROWS; i++)
    for (int j = 0; j < 3; j++)
      if (!Possible_time(table[i].best_time[j])) {
        table[i].best_time[j] = NO_TIME;
        table[i].best_name[j][0] = '\0';
      }
}

// The folder QV1.SAV lives in (Save_folder, chosen at start-up). Every
// routine here names the file, its temporary files and the lock relative to
// this one folder.
static int Open_folder(void) { return open(Save_folder(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// DEPARTURE: the player's data folder is made on the first save (DEPARTURES.md, Where the files are).
static int Open_folder_to_save(void) { return Make_save_folder() == 0 ? Open_folder() : -1; }

// The file's bytes, at most one more than a save file holds; -1 when there
// is no plain file to read.
static int Read_file(int dir, unsigned char* file, int size) {
  // Non-blocking so that a pipe planted at the name cannot hang the game.
  int fd = openat(dir, SAVE_FILE_NAME, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  int got = Read_upto(fd, file, size);
  close(fd);
  return got;
}

// 0 when `file` holds a whole file whose check value matches its table.
static int16_t Check_file(const unsigned char* file, int got, Score_row* table) {
  if (got < SAVE_FILE_SIZE || std::memcmp(file, "Q&V\1", 4) != 0) return 1;
  Unpack_table(file + TABLE_AT, table);
  const unsigned char* c = file + CHECK_AT;
  int32_t stored = (int32_t)((uint32_t)c[0] | (uint32_t)c[1] << 8 | (uint32_t)c[2] << 16 | (uint32_t)c[3] << 24);
  return stored == Time_sum(table) ? 0 : 1;
}

// 0 when the file was read and its check value matched, 1 otherwise. The
// table bytes go straight into the live table, so a file that fails only
// the check has already replaced it (start-up then puts in the defaults).
// A run starts here, with no times of its own waiting to be saved.
// DEPARTURE: any file is read safely, and only a plain file (DEPARTURES.md, Best-times file).
int16_t Load(void) {
  Clear_unsaved();
  int dir = Open_folder();
  if (dir < 0) return 1;
  unsigned char file[SAVE_FILE_SIZE];
  int got = Read_file(dir, file, SAVE_FILE_SIZE);  // anything past 428 bytes is not ours
  close(dir);

  if (got < 3 || std::memcmp(file, "Q&V", 3) != 0) return 1;
  if (got < 4 || file[3] != 1) return 1;

  // A short file replaces only as much of the table as it holds.
  int table_got = got - TABLE_AT < TABLE_BYTES ? got - TABLE_AT : TABLE_BYTES;
  unsigned char table[TABLE_BYTES];
  Pack_table(hi_score, table);
  std::memcpy(table, file + TABLE_AT, (size_t)table_got);
  Unpack_table(table, hi_score);
  if (got < SAVE_FILE_SIZE) return 1;

  Score_row checked[SCORE_ROWS];
  if (Check_file(file, got, checked) != 0) return 1;
  Empty_impossible_times(hi_score);
  return 0;
}

// ---- Ranking --------------------------------------------------------------

// Walks the column up from the 8th place, moving each slower entry one row
// down, and puts the time (and the name, when one is given) in the place it
// reaches. Returns that place, or RANKED_ROWS when the time does not rank.
int16_t Rank_into(Score_row* table, int16_t column, int16_t time, const char* name) {
  int16_t r;
  for (r = RANKED_ROWS - 1; r >= 0; r--) {
    if (table[r].best_time[column] <= time) break;
    if (r > 0) {
      table[r].best_time[column] = table[r - 1].best_time[column];
      std::memcpy(table[r].best_name[column], table[r - 1].best_name[column], 12);
    }
  }
  int16_t place = (int16_t)(r + 1);
  if (place >= RANKED_ROWS) return RANKED_ROWS;
  table[place].best_time[column] = time;
  if (name != nullptr) {
    std::strncpy(table[place].best_name[column], name, 11);
    table[place].best_name[column][11] = '\0';
  }
  return place;
}

// The times this run ranked that are not on disk yet, best first in each
// column, NO_TIME past them; empty until the first is noted.
static bool Unsaved_ready = false;

void Clear_unsaved(void) {
  for (int i = 0; i < RANKED_ROWS; i++)
    for (int j = 0; j < 3; j++) {
      std::memset(Unsaved_score[i].best_name[j], 0, 12);
      Unsaved_score[i].best_time[j] = NO_TIME;
    }
  Unsaved_ready = true;
}

void Note_unsaved(int16_t column, int16_t time, const char* name) {
  if (!Unsaved_ready) Clear_unsaved();
  Rank_into(Unsaved_score, column, time, name);
}

// ---- Taking turns ---------------------------------------------------------

// Games saving in one folder take turns: each holds a lock on the folder
// itself while it reads the file and writes the new one, so no file of
// ours is left in it for the lock. Answers whether the lock is held; where
// the file system has no locks the save goes on without one. A holder that
// never lets go (a game stopped half-way) makes the save fail after a few
// seconds instead of hanging the game.
enum Lock_result { LOCK_HELD, LOCK_NONE, LOCK_BUSY };
constexpr int LOCK_WAIT_MS = 5000;

static Lock_result Lock_folder(int dir, int how) {
  for (int waited = 0;; waited++) {
    if (flock(dir, how | LOCK_NB) == 0) return LOCK_HELD;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return LOCK_NONE;
    if (waited >= LOCK_WAIT_MS) return LOCK_BUSY;
    struct timespec ms = {0, 1000000};
    nanosleep(&ms, nullptr);
  }
}

// With the file read as it now is, the table is that file's with this
// run's unsaved times ranked into it; a missing or broken file leaves the
// table as it stands (it holds them already).
static void Merge_file(int dir) {
  unsigned char file[SAVE_FILE_SIZE];
  Score_row table[SCORE_ROWS];
  int got = Read_file(dir, file, SAVE_FILE_SIZE);
  if (Check_file(file, got, table) != 0) return;
  Empty_impossible_times(table);
  for (int16_t j = 0; j < 3 && Unsaved_ready; j++)
    for (int i = 0; i < RANKED_ROWS; i++)
      if (Unsaved_score[i].best_time[j] < NO_TIME)
        Rank_into(table, j, Unsaved_score[i].best_time[j], Unsaved_score[i].best_name[j]);
  std::memcpy(hi_score, table, sizeof table);
}

void Reload_scores(void) {
  int dir = Open_folder();
  if (dir < 0) return;
  if (Lock_folder(dir, LOCK_SH) != LOCK_BUSY) Merge_file(dir);
  close(dir);
}

// ---- Writing ----------------------------------------------------------------

// A save's temporary file: hidden, with the game's process number and a
// fixed ending, so no person's file is ever taken for one. It is created
// with no permissions at all and given its mode only once it is complete:
// those marks are how a later save knows a leftover for one of ours.
constexpr char TEMP_PREFIX[] = ".QV1.SAV.";
constexpr char TEMP_SUFFIX[] = ".new";

static void Temp_name(char* out, size_t size) {
  std::snprintf(out, size, "%s%ld%s", TEMP_PREFIX, (long)getpid(), TEMP_SUFFIX);
}

static bool Is_temp_name(const char* name) {
  size_t prefix = sizeof TEMP_PREFIX - 1, suffix = sizeof TEMP_SUFFIX - 1, length = std::strlen(name);
  if (length <= prefix + suffix || std::strncmp(name, TEMP_PREFIX, prefix) != 0) return false;
  if (std::strcmp(name + length - suffix, TEMP_SUFFIX) != 0) return false;
  for (size_t k = prefix; k < length - suffix; k++)
    if (name[k] < '0' || name[k] > '9') return false;
  return true;
}

// A save killed between giving its finished file its mode and the rename
// leaves a temporary that has lost the no-permissions mark. It is still
// ours when it holds a whole save file and the save that wrote it has
// ended: the process named in it is gone, or is this one (a number used
// again), which has no temporary of its own yet.
static bool Is_finished_temp_of_the_dead(int dir, const char* name, const struct stat& st) {
  if (st.st_size != SAVE_FILE_SIZE) return false;
  long pid = std::strtol(name + sizeof TEMP_PREFIX - 1, nullptr, 10);
  if (pid <= 0) return false;
  if (pid != (long)getpid() && (kill((pid_t)pid, 0) == 0 || errno != ESRCH)) return false;
  int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char head[4];
  bool ours = read(fd, head, sizeof head) == (ssize_t)sizeof head && std::memcmp(head, "Q&V\1", 4) == 0;
  close(fd);
  return ours;
}

// DEPARTURE: a killed save's file goes at the next save, nothing else does (DEPARTURES.md, Two games, one file).
// A save killed half-way leaves its temporary file behind. Only a save
// that holds the folder's lock clears them, so none of them belongs to a save
// still running; and it removes only what carries every mark of one of
// ours: the name, a plain file with one link, made by this user, no bigger
// than a save file, with no permissions (or whole, and its writer gone).
static void Remove_stale_temps(int dir) {
  int scan = dup(dir);
  if (scan < 0) return;
  DIR* listing = fdopendir(scan);
  if (listing == nullptr) {
    close(scan);
    return;
  }
  while (dirent* entry = readdir(listing)) {
    if (!Is_temp_name(entry->d_name)) continue;
    struct stat st;
    if (fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != geteuid()) continue;
    if (st.st_size > SAVE_FILE_SIZE) continue;
    if ((st.st_mode & 07777) != 0 && !Is_finished_temp_of_the_dead(dir, entry->d_name, st)) continue;
    unlinkat(dir, entry->d_name, 0);
  }
  closedir(listing);
}

// A best-times file or folder someone made read-only stays as it is, as
// when DOS refused to open the file for writing. Judged by the modes as
// well, because the super-user may write anything.
// DEPARTURE: read-only stays read-only, even for the super-user (DEPARTURES.md, Best-times file).
static bool Save_place_is_read_only(int dir) {
  struct stat st;
  if (fstat(dir, &st) != 0 || (st.st_mode & 0222) == 0 || faccessat(dir, ".", W_OK, 0) != 0) return true;
  if (fstatat(dir, SAVE_FILE_NAME, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
  return (st.st_mode & 0222) == 0 || faccessat(dir, SAVE_FILE_NAME, W_OK, 0) != 0;
}

// DEPARTURE: the new file keeps the old one's permissions (DEPARTURES.md, Best-times file).
// So a private or a shared table stays so; with no old file, a new file's.
static mode_t New_file_mode(int dir) {
  struct stat st;
  if (fstatat(dir, SAVE_FILE_NAME, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Removes our temporary file, and only if the name still is the file we made.
static void Remove_own_temp(int dir, const char* name, int fd) {
  struct stat mine, there;
  if (fstat(fd, &mine) != 0 || fstatat(dir, name, &there, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (mine.st_dev == there.st_dev && mine.st_ino == there.st_ino) unlinkat(dir, name, 0);
}

// DEPARTURE: a new file renamed over the old one, and a failure told (DEPARTURES.md, Best-times file).
// Writes the table in memory as the file: beside the old one first, flushed
// to disk, then renamed over it, so a full disk or a crash never costs the
// old times, and a link planted at the name is replaced, never written
// through.
static int16_t Write_table(int dir, bool locked) {
  unsigned char file[SAVE_FILE_SIZE];
  std::memcpy(file, "Q&V", 3);
  file[3] = 1;
  Pack_table(hi_score, file + TABLE_AT);
  uint32_t sum = (uint32_t)Time_sum(hi_score);
  for (int k = 0; k < 4; k++) file[CHECK_AT + k] = (unsigned char)(sum >> (8 * k));

  if (Save_place_is_read_only(dir)) return 1;
  if (locked) Remove_stale_temps(dir);

  char temp[64];
  Temp_name(temp, sizeof temp);
  mode_t mode = New_file_mode(dir);
  // Created exclusively: never an existing file or link.
  int fd = openat(dir, temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd < 0) return 1;
  bool ok = Write_all(fd, file, SAVE_FILE_SIZE);
  ok = ok && fsync(fd) == 0;
  ok = ok && fchmod(fd, mode) == 0;
  ok = ok && renameat(dir, temp, dir, SAVE_FILE_NAME) == 0;
  if (!ok) Remove_own_temp(dir, temp, fd);
  close(fd);  // after fsync a close has nothing left to report
  if (!ok) return 1;
  fsync(dir);  // makes the rename itself durable
  return 0;
}

// Writes the whole table with a fresh check value; 0 when it is on disk, 1
// when not. When the file cannot be written, the table in memory keeps its
// new entry for the rest of the run.
int16_t Save(void) {
  int dir = Open_folder_to_save();
  if (dir < 0) return 1;
  Lock_result lock = Lock_folder(dir, LOCK_EX);
  int16_t result = lock == LOCK_BUSY ? 1 : Write_table(dir, lock == LOCK_HELD);
  close(dir);  // lets the lock go
  return result;
}

// DEPARTURE: the new times are ranked into the file as it now is (DEPARTURES.md, Two games, one file).
// Another game may have saved since this one read the file, so the file is
// read again under the lock.
int16_t Save_ranked(void) {
  int dir = Open_folder_to_save();
  if (dir < 0) return 1;
  Lock_result lock = Lock_folder(dir, LOCK_EX);
  int16_t result = 1;
  if (lock != LOCK_BUSY) {
    Merge_file(dir);
    result = Write_table(dir, lock == LOCK_HELD);
  }
  close(dir);
  if (result == 0) Clear_unsaved();
  return result;
}

}  // namespace qv
