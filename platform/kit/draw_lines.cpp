// Solid lines and rectangles. A line is stepped only across the part of its
// major axis that lies on the page; the minor coordinate at the first
// visible step is worked out exactly, so a clipped line lights the same
// pixels as the whole line would.
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/kit/draw_state.h"
#include "platform/kit/graphics.h"
#include "platform/kit/raster.h"
#include "platform/screen/screen.h"

namespace qv::kit {

namespace {

// a is the major axis, b the minor one. The line is always walked from its
// lower major end, so a line and its reverse light the same pixels.
template <bool XMajor>
void walk(int64_t a1, int64_t b1, int64_t a2, int64_t b2, uint8_t c, bool thick) {
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int64_t a_last = XMajor ? screen::WIDTH - 1 : screen::HEIGHT - 1;
  const int64_t lo = a1 < 0 ? 0 : a1;
  const int64_t hi = a2 > a_last ? a_last : a2;
  if (lo > hi) return;

  const int64_t da = a2 - a1;
  const int64_t db = b2 > b1 ? b2 - b1 : b1 - b2;
  const int64_t sb = b2 >= b1 ? 1 : -1;
  auto light = [&](int64_t a, int64_t b) {
    if constexpr (XMajor)
      put(a, b, c);
    else
      put(b, a, c);
  };

  if (da == 0) {  // a single point
    light(a1, b1);
    if (thick) {
      light(a1, b1 - 1);
      light(a1, b1 + 1);
    }
    return;
  }
  // Minor offset after i steps: floor((2*i*db + da) / (2*da)), i.e. i*db/da
  // rounded half up. q and r hold its quotient and remainder.
  const int64_t den = 2 * da;
  const __int128 num = static_cast<__int128>(lo - a1) * (2 * db) + da;
  int64_t q = static_cast<int64_t>(num / den);
  int64_t r = static_cast<int64_t>(num % den);
  for (int64_t a = lo; a <= hi; ++a) {
    const int64_t b = b1 + sb * q;
    light(a, b);
    if (thick) {
      light(a, b - 1);
      light(a, b + 1);
    }
    r += 2 * db;
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
}

}  // namespace

void draw_line(int x1, int y1, int x2, int y2, int c, int thickness) {
  const uint8_t colour = static_cast<uint8_t>(c & 15);
  const bool thick = thickness == LINE_THICK;
  const int64_t dx = std::llabs(int64_t{x2} - x1);
  const int64_t dy = std::llabs(int64_t{y2} - y1);
  // A thick line is widened along its minor axis: above and below a
  // mostly horizontal line, left and right of any other.
  if (dx > dy)
    walk<true>(x1, y1, x2, y2, colour, thick);
  else
    walk<false>(y1, x1, y2, x2, colour, thick);
}

}  // namespace qv::kit

namespace qv {

void line(int x1, int y1, int x2, int y2) {
  kit::draw_line(x1, y1, x2, y2, kit::color, kit::line_thickness);
  kit::report_drawn();
}

void rectangle(int left, int top, int right, int bottom) {
  kit::draw_line(left, top, right, top, kit::color, kit::line_thickness);
  kit::draw_line(right, top, right, bottom, kit::color, kit::line_thickness);
  kit::draw_line(right, bottom, left, bottom, kit::color, kit::line_thickness);
  kit::draw_line(left, bottom, left, top, kit::color, kit::line_thickness);
  kit::report_drawn();
}

}  // namespace qv
