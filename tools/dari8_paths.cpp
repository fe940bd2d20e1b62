// dari8-paths: the cheapest path of Dari 8 boards read from standard input.
// Each line is one board, 187 digits 1..8 in index order (blanks between
// them allowed); each gets one line "MIN_SCORE MIN_PATH_DIR ROW C1 ... Ck".
// --literal analyses with the exhaustive odometer instead of the fast search.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "maze8/board.h"

namespace {

// Fills H_VALUE from the line; false (with why) if it is not a board.
bool read_board(const std::string& line, char* why, size_t why_size) {
  int count = 0;
  for (char ch : line) {
    if (ch == ' ' || ch == '\t' || ch == '\r') continue;
    if (ch < '1' || ch > '8') {
      std::snprintf(why, why_size, "'%c' is not a value 1..8", ch);
      return false;
    }
    if (++count > qv::HEX_COUNT) break;
    qv::H_VALUE[count] = (int16_t)(ch - '0');
  }
  if (count > qv::HEX_COUNT) {
    std::snprintf(why, why_size, "more than 187 values");
    return false;
  }
  if (count < qv::HEX_COUNT) {
    std::snprintf(why, why_size, "%d values, not 187", count);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool literal = false;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--literal") == 0) {
      literal = true;
    } else {
      std::fprintf(stderr, "Usage: dari8-paths [--literal] < boards\n");
      return 2;
    }
  }

  qv::Hex_tables();
  int status = 0;
  long number = 0;
  std::string line;
  char why[64];
  while (std::getline(std::cin, line)) {
    number++;
    if (!read_board(line, why, sizeof why)) {
      std::fprintf(stderr, "dari8-paths: line %ld is not a board: %s\n", number, why);
      status = 2;
      continue;
    }
    qv::Check_short_paths();
    if (literal)
      qv::Odometer_all_paths(nullptr);
    else
      qv::Exhaustive_paths(nullptr);
    int steps = qv::Min_path_steps();
    std::printf("%d %d", qv::MIN_SCORE, qv::MIN_PATH_DIR);
    for (int i = 0; i <= steps; i++) std::printf(" %d", qv::MIN_PATH[i]);
    std::printf("\n");
  }
  return status;
}
