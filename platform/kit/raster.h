// Raw page access shared by the kit's raster routines. Coordinates arrive
// as 64-bit values so that callers can pass sums of wild ints without
// overflow; everything off the page is dropped here.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/screen/screen.h"

namespace qv::kit {

inline bool on_page(int64_t x, int64_t y) { return x >= 0 && x < screen::WIDTH && y >= 0 && y < screen::HEIGHT; }

inline void put(int64_t x, int64_t y, uint8_t c) {
  if (on_page(x, y)) screen::pixels[y][x] = c;
}

// Pixels x0..x1 (inclusive) of row y, clipped.
inline void hspan(int64_t y, int64_t x0, int64_t x1, uint8_t c) {
  if (y < 0 || y >= screen::HEIGHT) return;
  if (x0 < 0) x0 = 0;
  if (x1 > screen::WIDTH - 1) x1 = screen::WIDTH - 1;
  if (x0 > x1) return;
  std::memset(&screen::pixels[y][x0], c, static_cast<size_t>(x1 - x0 + 1));
}

// The colour an area fill paints: the empty pattern paints the background.
inline uint8_t area_fill_color(int pattern, int colour) { return pattern == 0 ? 0 : static_cast<uint8_t>(colour & 15); }

}  // namespace qv::kit
