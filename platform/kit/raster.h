// Raw page access shared by the kit's raster routines. Coordinates arrive
// as 64-bit values so that callers can pass sums of wild ints without
// overflow; everything off the page is dropped here.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/screen/screen.h"

namespace qv::kit {

// The page pixels the operation now running has written, as a box: the
// operation reports it when it ends (report_drawn), so the window redraws
// only that part.
struct Drawn {
  int x0 = screen::WIDTH, y0 = screen::HEIGHT, x1 = -1, y1 = -1;
};
extern Drawn drawn;
inline void mark_drawn(int x0, int y0, int x1, int y1) {
  if (x0 < drawn.x0) drawn.x0 = x0;
  if (y0 < drawn.y0) drawn.y0 = y0;
  if (x1 > drawn.x1) drawn.x1 = x1;
  if (y1 > drawn.y1) drawn.y1 = y1;
}
// Tells the screen what the operation drew (its serial moves even when
// nothing was), and starts a new box.
inline void report_drawn() {
  screen::changed(drawn.x0, drawn.y0, drawn.x1, drawn.y1);
  drawn = Drawn{};
}

// Reports what was drawn when the operation returns, whichever way it does.
struct Report {
  Report() = default;
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;
  ~Report() { report_drawn(); }
};

inline bool on_page(int64_t x, int64_t y) { return x >= 0 && x < screen::WIDTH && y >= 0 && y < screen::HEIGHT; }

inline void put(int64_t x, int64_t y, uint8_t c) {
  if (!on_page(x, y)) return;
  screen::pixels[y][x] = c;
  mark_drawn((int)x, (int)y, (int)x, (int)y);
}

// Pixels x0..x1 (inclusive) of row y, clipped.
inline void hspan(int64_t y, int64_t x0, int64_t x1, uint8_t c) {
  if (y < 0 || y >= screen::HEIGHT) return;
  if (x0 < 0) x0 = 0;
  if (x1 > screen::WIDTH - 1) x1 = screen::WIDTH - 1;
  if (x0 > x1) return;
  mark_drawn((int)x0, (int)y, (int)x1, (int)y);
  std::memset(&screen::pixels[y][x0], c, static_cast<size_t>(x1 - x0 + 1));
}

// The colour an area fill paints: the empty pattern paints the background.
inline uint8_t area_fill_color(int pattern, int colour) { return pattern == 0 ? 0 : static_cast<uint8_t>(colour & 15); }

}  // namespace qv::kit
