// Dizu 9 solved as a player would: the board read from a dump, the squares
// whose 3x3 block holds nine different numbers, and the clicks that mark them.
#pragma once
#include <string>
#include <vector>

#include "headless_json.h"

namespace qvtest {

using Grid = std::vector<std::vector<int>>;  // [row][column]

inline Grid grid_of(const json::Value& rows) {
  Grid g;
  for (const json::Value& row : rows.array) {
    g.emplace_back();
    for (const json::Value& v : row.array) g.back().push_back((int)v.integer());
  }
  return g;
}

// The rule as a player applies it: an interior square whose 3x3 block
// holds nine different numbers.
inline Grid targets_of(const Grid& values) {
  Grid t(11, std::vector<int>(16, 0));
  for (int r = 1; r <= 9; r++)
    for (int c = 1; c <= 14; c++) {
      unsigned seen = 0;
      for (int dr = -1; dr <= 1; dr++)
        for (int dc = -1; dc <= 1; dc++) seen |= 1u << values[r + dr][c + dc];
      t[r][c] = seen == 0x3FEu;
    }
  return t;
}

inline std::string clicks_on(const Grid& squares) {
  std::string s;
  for (int r = 0; r < 11; r++)
    for (int c = 0; c < 16; c++)
      if (squares[r][c]) s += "click " + std::to_string(95 + 30 * c) + " " + std::to_string(41 + 22 * r) + "\n";
  return s;
}

}  // namespace qvtest
