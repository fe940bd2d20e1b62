// Another game in the middle of its save, for the tests of turns: it takes
// its turn at the save folder's QV1.SAV and reads the file, and as it lets
// go, a moment later, writes the file back in place with one time of its
// own, as a save ranks into the file it read during its turn. Run in a
// Holder's process: take_turn_and_read as its take, write_own_time as its
// before_going.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "scores/data_file.h"
#include "scores/hi_score.h"
#include "scores/save_place.h"

namespace qvtest {

struct Other_games_save {
  // The time it saves, in row 0 of its column (empty in the file it reads).
  static inline int16_t column = 2, time = 345;
  static inline qv::Save_turn turn;
  static inline unsigned char read[qv::SAVE_FILE_SIZE];

  static bool take_turn_and_read() {
    if (qv::Take_save_turn(&turn, 5000, false) != 0) return false;
    int fd = open(qv::Save_file(), O_RDONLY | O_CLOEXEC);
    bool whole = fd >= 0 && pread(fd, read, sizeof read, 0) == (ssize_t)sizeof read;
    if (fd >= 0) close(fd);
    return whole;
  }

  static void write_own_time() {
    const int at = 4 + 36 + 2 * column, check_at = 424;
    int16_t was = (int16_t)(read[at] | read[at + 1] << 8);
    int32_t sum;
    std::memcpy(&sum, read + check_at, 4);
    sum += time - was;
    std::memcpy(read + check_at, &sum, 4);
    read[at] = (unsigned char)((uint16_t)time & 0xFF);
    read[at + 1] = (unsigned char)((uint16_t)time >> 8);
    int fd = open(qv::Save_file(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || pwrite(fd, read, sizeof read, 0) != (ssize_t)sizeof read) _exit(1);
    close(fd);
    qv::End_save_turn(&turn);
  }
};

}  // namespace qvtest
