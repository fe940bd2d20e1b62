// A player at the keyboard alone: the keys, as a headless script names
// them, that take the keys' cursor to each hex or square in turn and click
// it, and that turn Vuzo 10's rings back to the arrangement they were
// generated in (a solved one).
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

using Keys = std::vector<std::string>;

// Dari 8: Space on each hex (row, column), in the order given. A new board's
// cursor waits, not shown, on row 5 of column 0, and the first arrow only
// shows it. Left and Right go to the next column's nearest hex, the upper
// one of two as near: from an even column the same row, from an odd one a
// row up (row 0 stays).
inline Keys dari8_keys(const std::vector<std::pair<int, int>>& hexes) {
  Keys k{"Up"};
  int r = 5, c = 0;
  for (auto [row, column] : hexes) {
    for (; c != column; c += c < column ? 1 : -1) {
      if (c % 2 == 1 && r > 0) r--;
      k.push_back(c < column ? "Right" : "Left");
    }
    for (; r > row; r--) k.push_back("Up");
    for (; r < row; r++) k.push_back("Down");
    k.push_back("Space");
  }
  return k;
}

// Dari 8: the hexes of a selection by index (1..187, the dump's
// "selected"), column by column.
inline Keys dari8_keys_for(const std::vector<int>& indices) {
  std::vector<std::pair<int, int>> hexes;
  for (int i : indices) hexes.push_back({(i - 1) / 17, (i - 1) % 17});
  std::sort(hexes.begin(), hexes.end(),
            [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
  return dari8_keys(hexes);
}

// Dizu 9: Space on each square of the grid ([row][column]) that is set,
// row by row; the cursor first shows on the top-left square.
inline Keys dizu9_keys(const std::vector<std::vector<int>>& squares) {
  Keys k{"Down"};
  int r = 0, c = 0;
  for (int row = 0; row < (int)squares.size(); row++)
    for (int column = 0; column < (int)squares[row].size(); column++) {
      if (!squares[row][column]) continue;
      for (; r < row; r++) k.push_back("Down");
      for (; c < column; c++) k.push_back("Right");
      for (; c > column; c--) k.push_back("Left");
      k.push_back("Space");
    }
  return k;
}

// Vuzo 10: each ring r (offset a clockwise slots from where it was
// generated) chosen with its digit and turned back the shorter way: Right
// turns it a slot clockwise, Left anticlockwise.
inline Keys vuzo10_keys(const std::vector<int>& offsets) {
  Keys k;
  for (int ring = 1; ring <= (int)offsets.size(); ring++) {
    int a = offsets[ring - 1];
    k.push_back(std::to_string(ring));
    if (a > 2 * ring)
      k.insert(k.end(), 4 * ring - a, "Right");
    else
      k.insert(k.end(), a, "Left");
  }
  return k;
}

// The keys as script lines, each followed by a wait of wait_ms if given
// (a ring's turn takes half a second: keys faster than that queue up).
inline std::string key_lines(const Keys& keys, int wait_ms = 0) {
  std::string s;
  for (const std::string& k : keys) s += "key " + k + "\n" + (wait_ms ? "wait " + std::to_string(wait_ms) + "\n" : "");
  return s;
}

}  // namespace qvtest
