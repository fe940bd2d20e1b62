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

#include "scores/data_file.h"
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

// DEPARTURE: a time no game can write is an empty place, at the foot of its column (DEPARTURES.md, Best-times file).
// That is a negative one, 60 seconds or more below the 99th minute, or one
// past 9999. The places emptied go below the real times, which keep their
// order, so that the column stays in order and the next time ranked pushes
// out an empty place rather than the 8th real time.
static void Empty_impossible_times(Score_row* table) {
  for (int j = 0; j < 3; j++) {
    Score_row emptied[RANKED_ROWS];
    int kept = 0, empty = 0;
    for (int i = 0; i < RANKED_ROWS; i++) {
      Score_row& to = Possible_time(table[i].best_time[j]) ? table[kept++] : emptied[empty++];
      to.best_time[j] = table[i].best_time[j];
      std::memmove(to.best_name[j], table[i].best_name[j], 12);
    }
    for (int e = 0; e < empty; e++, kept++) {
      table[kept].best_time[j] = NO_TIME;
      std::memcpy(table[kept].best_name[j], emptied[e].best_name[j], 12);
      table[kept].best_name[j][0] = '\0';
    }
  }
}

static const unsigned char SAVE_HEAD[4] = {'Q', '&', 'V', 1};
static const Data_file SAVE_KIND = {SAVE_FILE_NAME, SAVE_HEAD, 4, SAVE_FILE_SIZE};

// The folder QV1.SAV lives in (Save_folder, chosen at start-up). Every
// routine here names the file, its temporary files and the lock relative to
// this one folder.
static int Open_folder(void) { return open(Save_folder(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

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
  int got = Read_from_start(fd, file, size);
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

// What Load makes of the file's bytes (got of them, -1 for no file).
static int16_t Load_bytes(const unsigned char* file, int got) {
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
  int16_t result = Load_bytes(file, got);
  // DEPARTURE: a write in place cut short costs nothing (DEPARTURES.md, Best-times file).
  // The old bytes it kept beside the file stand for it.
  Score_row kept[SCORE_ROWS];
  if (result != 0 && got >= 0 && Check_file(file, Read_kept_copy(dir, SAVE_KIND, file), kept) == 0) {
    std::memcpy(hi_score, kept, sizeof kept);
    Empty_impossible_times(hi_score);
    result = 0;
  }
  close(dir);
  return result;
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
    // At most eleven characters, then zeros to the end, as the file keeps names.
    std::memset(table[place].best_name[column], 0, 12);
    std::memcpy(table[place].best_name[column], name, strnlen(name, 11));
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

// ---- Reading again and writing ---------------------------------------------

// The file's table, or when the file is there but not whole (a write in
// place killed half-way, or a crash), the old bytes that write kept beside
// it. 0 when `table` holds one or the other.
static int16_t Read_table(int dir, int fd, Score_row* table) {
  unsigned char file[SAVE_FILE_SIZE];
  int got = fd >= 0 ? Read_from_start(fd, file, SAVE_FILE_SIZE) : Read_file(dir, file, SAVE_FILE_SIZE);
  if (Check_file(file, got, table) == 0) return 0;
  if (got < 0 || dir < 0) return 1;
  return Check_file(file, Read_kept_copy(dir, SAVE_KIND, file), table);
}

// With the file read as it now is, the table is that file's with this
// run's unsaved times ranked into it; a missing or broken file leaves the
// table as it stands (it holds them already).
static void Merge_file(int dir, int fd) {
  Score_row table[SCORE_ROWS];
  if (Read_table(dir, fd, table) != 0) return;
  Empty_impossible_times(table);
  for (int16_t j = 0; j < 3 && Unsaved_ready; j++)
    for (int i = 0; i < RANKED_ROWS; i++)
      if (Unsaved_score[i].best_time[j] < NO_TIME)
        Rank_into(table, j, Unsaved_score[i].best_time[j], Unsaved_score[i].best_name[j]);
  std::memcpy(hi_score, table, sizeof table);
}

// Read without waiting for anyone's turn: a save going on meanwhile writes
// in place at worst, and a file caught half-way fails its check and leaves
// the table as it stands. Only a save waits, so a slow disk under another
// game's save never holds this one up before its name entry.
void Reload_scores(void) {
  int dir = Open_folder();
  if (dir < 0) return;
  Merge_file(dir, -1);
  close(dir);
}

// DEPARTURE: a failed save is told (DEPARTURES.md, Best-times file).
// Writes the table in memory as the file; 0 when it is whole on the disk.
static int16_t Write_table(const Save_turn& turn) {
  unsigned char file[SAVE_FILE_SIZE];
  std::memcpy(file, SAVE_HEAD, 4);
  Pack_table(hi_score, file + TABLE_AT);
  uint32_t sum = (uint32_t)Time_sum(hi_score);
  for (int k = 0; k < 4; k++) file[CHECK_AT + k] = (unsigned char)(sum >> (8 * k));
  // Cleared before the write: once a new file is renamed in, another game
  // may take its turn while this one still ends its own.
  if (turn.table >= 0) {
    Score_row table[SCORE_ROWS];
    Remove_leftovers(turn.dir, SAVE_KIND, Read_table(-1, turn.table, table) == 0);
  }
  return Write_safely(turn.dir, SAVE_KIND, file, SAVE_FILE_SIZE, turn.no_file_yet);
}

// Writes the whole table with a fresh check value; 0 when it is on disk, 1
// when not. When the file cannot be written, the table in memory keeps its
// new entry for the rest of the run.
int16_t Save(void) {
  int16_t result = WRITE_RACED;
  for (int tries = 0; tries < 3 && result == WRITE_RACED; tries++) {
    Save_turn turn;
    result = Take_save_turn(&turn, Turn_wait_ms, false) == 0 ? Write_table(turn) : 1;
    End_save_turn(&turn);
  }
  return result == 0 ? 0 : 1;
}

// DEPARTURE: the new times are ranked into the file as it now is (DEPARTURES.md, Two games, one file).
// Another game may have saved since this one read the file, so the file is
// read again during the turn.
static int16_t Save_ranked_waiting(int wait_ms, bool closing) {
  int16_t result = WRITE_RACED;
  for (int tries = 0; tries < 3 && result == WRITE_RACED; tries++) {
    Save_turn turn;
    result = 1;
    if (Take_save_turn(&turn, wait_ms, closing) == 0) {
      Merge_file(turn.dir, turn.table);
      result = Write_table(turn);
    }
    End_save_turn(&turn);
  }
  if (result != 0) return 1;
  Clear_unsaved();
  return 0;
}

int16_t Save_ranked(void) { return Save_ranked_waiting(Turn_wait_ms, false); }

static bool Any_unsaved(void) {
  for (int i = 0; i < RANKED_ROWS && Unsaved_ready; i++)
    for (int j = 0; j < 3; j++)
      if (Unsaved_score[i].best_time[j] < NO_TIME) return true;
  return false;
}

// DEPARTURE: a time refused once is saved when the game ends (DEPARTURES.md, Two games, one file).
int16_t Save_unsaved_times(bool closing) {
  if (!Any_unsaved()) return 0;
  return Save_ranked_waiting(closing ? Turn_wait_closing_ms : Turn_wait_ms, closing);
}

}  // namespace qv
