// Dari 8 boards whose cheapest road takes more steps than a path may have:
// 1s from the left edge along row 0, down one column, along row 10, up
// another column and along row 0 to the right edge (more than 29 steps), a
// shorter middle road of one value between the two columns, everything
// else 7 or 8. The fast search has to fall back on its step-limited table
// for them; the suite and make bench compare them with the odometer.
#pragma once
#include <random>

#include "maze8/board.h"

namespace qvtest {

inline void long_road_board(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto set = [](int r, int c, int v) { qv::H_VALUE[r * qv::HEX_COLS + c + 1] = (int16_t)v; };
  qv::Hex_tables();
  for (int r = 0; r < qv::HEX_ROWS; r++)
    for (int c = 0; c < qv::HEX_COLS; c++) set(r, c, pick(0, 2) ? 8 : 7);
  int down = pick(2, 6), up = pick(down + 3, std::min(down + 8, 15));
  for (int c = 0; c < down; c++) set(0, c, 1);
  for (int r = 1; r <= 10; r++) set(r, down, 1);
  for (int c = down + 1; c < up; c++) set(10, c, 1);
  for (int r = 0; r <= 9; r++) set(r, up, 1);
  for (int c = up + 1; c < qv::HEX_COLS; c++) set(0, c, 1);
  int middle = pick(3, 7), v = pick(2, 6);
  for (int c = down + 1; c < up; c++) set(middle, c, v);
}

}  // namespace qvtest
