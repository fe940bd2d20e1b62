// Reading the graphics page back in tests: rectangles of pixels, and the
// same rectangle as a drawing of its own would leave it on a blank page.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/screen/screen.h"

namespace qvtest {

using Pixels = std::vector<uint8_t>;

// (left, top)-(right, bottom), edges included, row by row.
inline Pixels region(int left, int top, int right, int bottom) {
  Pixels out;
  for (int y = top; y <= bottom; y++)
    for (int x = left; x <= right; x++) out.push_back(qv::screen::pixels[y][x]);
  return out;
}

inline Pixels whole_page() { return region(0, 0, qv::screen::WIDTH - 1, qv::screen::HEIGHT - 1); }

// Everything a window would show of the graphics page: its pixels, the
// palette, and the pointer. Two equal readings look the same to a player.
struct OnShow {
  Pixels page;
  std::vector<uint8_t> palette;
  bool pointer;
  int pointer_x, pointer_y;
  bool operator==(const OnShow&) const = default;
};
inline OnShow on_show() {
  using namespace qv::screen;
  return OnShow{whole_page(), std::vector<uint8_t>(palette, palette + 16), pointer_shown, pointer_x, pointer_y};
}

inline int count_colour(int left, int top, int right, int bottom, int colour) {
  int n = 0;
  for (int y = top; y <= bottom; y++)
    for (int x = left; x <= right; x++) n += qv::screen::pixels[y][x] == colour;
  return n;
}

// What `draw` leaves in the rectangle when it draws on a cleared page. The
// page as it was is put back afterwards.
inline Pixels drawn_alone(int left, int top, int right, int bottom, const std::function<void()>& draw) {
  static uint8_t saved[qv::screen::HEIGHT][qv::screen::WIDTH];
  std::memcpy(saved, qv::screen::pixels, sizeof saved);
  std::memset(qv::screen::pixels, 0, sizeof saved);
  draw();
  Pixels out = region(left, top, right, bottom);
  std::memcpy(qv::screen::pixels, saved, sizeof saved);
  return out;
}

}  // namespace qvtest
