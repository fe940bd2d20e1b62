// The best-times file "QV1.SAV": "Q&V", version 1, the ten table rows and a
// check value over the times of the eight ranked rows. Everything on disk is
// little-endian and written byte by byte, whatever the machine's byte order.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scores/hi_score.h"

namespace qv {

Score_row hi_score[SCORE_ROWS];

constexpr int ROW_BYTES = 42;
constexpr int TABLE_BYTES = ROW_BYTES * SCORE_ROWS;  // 420
constexpr int TABLE_AT = 4;
constexpr int CHECK_AT = TABLE_AT + TABLE_BYTES;     // 424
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

// 0 when the file was read and its check value matched, 1 otherwise. The
// table bytes go straight into the live table, so a file that fails only
// the check has already replaced it (start-up then puts in the defaults).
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

// Writes the whole table with a fresh check value. The new file is written
// beside the old one and renamed over it only once it is complete and on
// disk, so a full disk or a crash never costs the player the old times, and
// a link planted at either name is replaced, never written through. A file
// that cannot be written is skipped without a word; the table in memory
// keeps its new entry for the rest of the run.
void Save(void) {
  unsigned char file[SAVE_FILE_SIZE];
  std::memcpy(file, "Q&V", 3);
  file[3] = 1;
  Pack_table(file + TABLE_AT);
  uint32_t sum = (uint32_t)Time_sum();
  for (int k = 0; k < 4; k++) file[CHECK_AT + k] = (unsigned char)(sum >> (8 * k));

  char temp_name[] = "QV1.SAV.XXXXXX";
  int fd = mkstemp(temp_name);  // created exclusively: never an existing file or link
  if (fd < 0) return;

  // mkstemp makes the file private; give it the mode a plain new file gets.
  mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
  ok = ok && Write_all(fd, file, SAVE_FILE_SIZE);
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && rename(temp_name, SAVE_FILE_NAME) == 0;
  if (!ok) {
    unlink(temp_name);
    return;
  }

  // Make the rename itself durable.
  int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

}  // namespace qv
