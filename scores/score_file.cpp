// The best-times file "QV1.SAV": "Q&V", version 1, the ten table rows and a
// check value over the times of the eight ranked rows. Everything on disk is
// little-endian and written byte by byte, whatever the machine's byte order.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scores/hi_score.h"

namespace qv {

Score_row hi_score[SCORE_ROWS];

constexpr int ROW_BYTES = 42;
constexpr int TABLE_BYTES = ROW_BYTES * SCORE_ROWS;  // 420
constexpr int TABLE_AT = 4;
constexpr int CHECK_AT = TABLE_AT + TABLE_BYTES;  // 424
static_assert(CHECK_AT + 4 == SAVE_FILE_SIZE, "signature, version, table, check value");

// The sum the file carries: the 24 times of rows 0 to 7, as signed 16-bit values.
static int32_t Time_sum(void) {
  int32_t sum = 0;
  for (int i = 0; i < RANKED_ROWS; i++)
    for (int j = 0; j < 3; j++) sum += hi_score[i].best_time[j];
  return sum;
}

static void Pack_table(unsigned char* out) {
  for (int i = 0; i < SCORE_ROWS; i++) {
    unsigned char* row = out + i * ROW_BYTES;
    std::memcpy(row, hi_score[i].best_name, 36);
    for (int j = 0; j < 3; j++) {
      uint16_t t = (uint16_t)hi_score[i].best_time[j];
      row[36 + 2 * j] = (unsigned char)(t & 0xFF);
      row[37 + 2 * j] = (unsigned char)(t >> 8);
    }
  }
}

static void Unpack_table(const unsigned char* in) {
  for (int i = 0; i < SCORE_ROWS; i++) {
    const unsigned char* row = in + i * ROW_BYTES;
    std::memcpy(hi_score[i].best_name, row, 36);
    for (int j = 0; j < 3; j++)
      hi_score[i].best_time[j] = (int16_t)(uint16_t)(row[36 + 2 * j] | (row[37 + 2 * j] << 8));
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

// 0 when the file was read and its check value matched, 1 otherwise. The
// table bytes go straight into the live table, so a file that fails only
// the check has already replaced it (start-up then puts in the defaults).
// DEPARTURE: any file is read safely, and only a plain file (DEPARTURES.md, Best-times file).
int16_t Load(void) {
  // Non-blocking so that a pipe planted at the name cannot hang start-up.
  int fd = open(SAVE_FILE_NAME, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return 1;
  }
  unsigned char file[SAVE_FILE_SIZE];
  int got = Read_upto(fd, file, SAVE_FILE_SIZE);  // anything past 428 bytes is not ours
  close(fd);

  if (got < 3 || std::memcmp(file, "Q&V", 3) != 0) return 1;
  if (got < 4 || file[3] != 1) return 1;

  // A short file replaces only as much of the table as it holds.
  int table_got = got - TABLE_AT < TABLE_BYTES ? got - TABLE_AT : TABLE_BYTES;
  unsigned char table[TABLE_BYTES];
  Pack_table(table);
  std::memcpy(table, file + TABLE_AT, (size_t)table_got);
  Unpack_table(table);
  if (got < SAVE_FILE_SIZE) return 1;

  const unsigned char* c = file + CHECK_AT;
  int32_t stored = (int32_t)((uint32_t)c[0] | (uint32_t)c[1] << 8 | (uint32_t)c[2] << 16 | (uint32_t)c[3] << 24);
  return stored == Time_sum() ? 0 : 1;
}

// Temporary files of a save are "QV1.SAV." and six characters from mkstemp.
constexpr char TEMP_TEMPLATE[] = "QV1.SAV.XXXXXX";
constexpr size_t TEMP_PREFIX_LENGTH = sizeof TEMP_TEMPLATE - 1 - 6;

static bool Is_temp_name(const char* name) {
  if (std::strlen(name) != sizeof TEMP_TEMPLATE - 1) return false;
  if (std::strncmp(name, TEMP_TEMPLATE, TEMP_PREFIX_LENGTH) != 0) return false;
  for (const char* c = name + TEMP_PREFIX_LENGTH; *c; c++)
    if (!std::isalnum((unsigned char)*c)) return false;
  return true;
}

// A save killed half-way leaves its temporary file behind. Every save holds
// a lock on its own temporary file until it has renamed it, so one that no
// one holds belongs to a save that can never finish, and goes. Where locks
// cannot be taken at all, nothing is removed.
// DEPARTURE: a killed save's file goes at the next save (DEPARTURES.md, Best-times file).
static void Remove_stale_temps(void) {
  DIR* dir = opendir(".");
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    if (!Is_temp_name(entry->d_name)) continue;
    int fd = open(entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;  // a link or something we may not touch: not ours
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(entry->d_name);
    close(fd);
  }
  closedir(dir);
}

// A best-times file or folder someone made read-only stays as it is, as
// when DOS refused to open the file for writing. Judged by the modes as
// well, because the super-user may write anything.
// DEPARTURE: read-only stays read-only, even for the super-user (DEPARTURES.md, Best-times file).
static bool Save_place_is_read_only(void) {
  struct stat st;
  if (stat(".", &st) == 0 && (st.st_mode & 0222) == 0) return true;
  if (lstat(SAVE_FILE_NAME, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return (st.st_mode & 0222) == 0 || access(SAVE_FILE_NAME, W_OK) != 0;
}

// Writes the whole table with a fresh check value; 0 when it is on disk, 1
// when not. The new file is written beside the old one and renamed over it
// only once it is complete and on disk, so a full disk or a crash never
// costs the player the old times, and a link planted at either name is
// replaced, never written through. When the file cannot be written, the
// table in memory keeps its new entry for the rest of the run.
// DEPARTURE: a new file renamed over the old one, and a failure told (DEPARTURES.md, Best-times file).
int16_t Save(void) {
  unsigned char file[SAVE_FILE_SIZE];
  std::memcpy(file, "Q&V", 3);
  file[3] = 1;
  Pack_table(file + TABLE_AT);
  uint32_t sum = (uint32_t)Time_sum();
  for (int k = 0; k < 4; k++) file[CHECK_AT + k] = (unsigned char)(sum >> (8 * k));

  Remove_stale_temps();
  if (Save_place_is_read_only()) return 1;

  char temp_name[sizeof TEMP_TEMPLATE];
  std::memcpy(temp_name, TEMP_TEMPLATE, sizeof TEMP_TEMPLATE);
  int fd = mkstemp(temp_name);  // created exclusively: never an existing file or link
  if (fd < 0) return 1;

  // mkstemp makes the file private; give it the mode a plain new file gets.
  mode_t mask = umask(0);
  umask(mask);
  // The lock only keeps another save's clean-up off this file; where the
  // file system has no locks the save goes on without one.
  flock(fd, LOCK_EX | LOCK_NB);
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
  ok = ok && Write_all(fd, file, SAVE_FILE_SIZE);
  ok = ok && fsync(fd) == 0;
  ok = ok && rename(temp_name, SAVE_FILE_NAME) == 0;
  if (!ok) unlink(temp_name);
  close(fd);  // after fsync a close has nothing left to report
  if (!ok) return 1;

  // Make the rename itself durable.
  int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return 0;
}

}  // namespace qv
