// Circles and arcs. In the 640 x 350 mode a circle is drawn 0.775 times as
// high as wide so that it looks round on the screen.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/kit/draw_state.h"
#include "platform/kit/graphics.h"
#include "platform/kit/raster.h"
#include "platform/screen/screen.h"

namespace qv::kit {

namespace {

constexpr int64_t ASPECT = 7750;  // height per 10000 of width

// Up to this x radius the outline is stepped point by point; the whole
// quarter costs at most a few thousand steps wherever the centre lies.
constexpr int64_t STEPPED_LIMIT = 2048;

int64_t y_radius(int64_t r) { return (r * ASPECT + 5000) / 10000; }

// Midpoint ellipse: calls f(dx, dy) for the outline points of one quarter
// (dx, dy >= 0) and their mirror images. Decision values are 4 * F(x, y)
// with F = ry^2 x^2 + rx^2 y^2 - rx^2 ry^2, evaluated between candidates.
template <class F>
void stepped_outline(int64_t rx, int64_t ry, F&& f) {
  const int64_t rx2 = rx * rx, ry2 = ry * ry;
  auto four = [&](int64_t x, int64_t y) {
    f(x, y);
    f(-x, y);
    f(x, -y);
    f(-x, -y);
  };
  int64_t x = 0, y = ry;
  // Flat part: one point per column.
  int64_t d = 4 * ry2 - 4 * rx2 * ry + rx2;
  while (ry2 * x < rx2 * y) {
    four(x, y);
    if (d < 0) {
      d += 4 * ry2 * (2 * x + 3);
    } else {
      d += 4 * ry2 * (2 * x + 3) - 8 * rx2 * (y - 1);
      --y;
    }
    ++x;
  }
  // Steep part: one point per row, down to the horizontal axis.
  d = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  while (y >= 0) {
    four(x, y);
    if (d > 0) {
      d += 4 * rx2 * (3 - 2 * y);
    } else {
      d += ry2 * (8 * x + 8) + 4 * rx2 * (3 - 2 * y);
      ++x;
    }
    --y;
  }
}

// Outlines too big to step: row by row over the page rows only. On each
// row the outline runs from its own x to just short of the x of the row
// next nearer the centre, which keeps it closed at any slope.
template <class F>
void row_outline(int64_t cx, int64_t cy, int64_t rx, int64_t ry, F&& f) {
  auto half_width = [&](int64_t k) -> int64_t {
    const long double t = 1.0L - static_cast<long double>(k) * k / (static_cast<long double>(ry) * ry);
    return std::llround(rx * std::sqrt(t < 0 ? 0.0L : t));
  };
  const int64_t top = cy - ry < 0 ? 0 : cy - ry;
  const int64_t bottom = cy + ry > screen::HEIGHT - 1 ? screen::HEIGHT - 1 : cy + ry;
  for (int64_t py = top; py <= bottom; ++py) {
    const int64_t dy = py - cy;
    const int64_t k = dy < 0 ? -dy : dy;
    const int64_t near = half_width(k);
    const int64_t inner_end = k > 0 ? half_width(k - 1) - 1 : near;
    const int64_t far = inner_end > near ? inner_end : near;
    // Right-hand run near..far, left-hand run -far..-near, each clipped.
    for (int side = -1; side <= 1; side += 2) {
      int64_t a = side > 0 ? cx + near : cx - far;
      int64_t b = side > 0 ? cx + far : cx - near;
      if (a < 0) a = 0;
      if (b > screen::WIDTH - 1) b = screen::WIDTH - 1;
      for (int64_t px = a; px <= b; ++px) f(px - cx, dy);
    }
  }
}

// Calls f(dx, dy) for the outline of the ellipse with x radius r around
// (cx, cy); only points that can land on the page are guaranteed to be
// passed, others may be.
template <class F>
void ellipse_outline(int64_t cx, int64_t cy, int64_t r, F&& f) {
  if (r < 0) return;
  const int64_t rx = r, ry = y_radius(r);
  if (cx + rx < 0 || cx - rx >= screen::WIDTH || cy + ry < 0 || cy - ry >= screen::HEIGHT) return;
  if (rx <= STEPPED_LIMIT)
    stepped_outline(rx, ry, f);
  else
    row_outline(cx, cy, rx, ry, f);
}

// A circle or arc 3 pixels wide is the solid band between the ellipses of
// radii r - 1 and r + 1 (heights one less and one more than radius r's), so
// it is 3 pixels thick at the top and bottom as at the sides, with no holes
// where the stepped outlines of neighbouring radii would part. Pixels are
// judged by their centres; only page rows are visited, and on each row only
// the band's two runs, clipped to the page.
template <class F>
void band(int64_t cx, int64_t cy, int64_t r, F&& f) {
  const long double ao = r + 1.5L, bo = y_radius(r) + 1.5L;
  const long double ai = r - 1.5L, bi = y_radius(r) - 1.5L;
  const int64_t reach = y_radius(r) + 1;
  const int64_t top = cy - reach < 0 ? 0 : cy - reach;
  const int64_t bottom = cy + reach > screen::HEIGHT - 1 ? screen::HEIGHT - 1 : cy + reach;
  if (cx + r + 1 < 0 || cx - r - 1 >= screen::WIDTH) return;
  for (int64_t py = top; py <= bottom; ++py) {
    const long double dy = static_cast<long double>(py - cy);
    const long double t = 1.0L - (dy * dy) / (bo * bo);
    if (t < 0) continue;
    const int64_t outer = static_cast<int64_t>(std::floor(ao * std::sqrt(t)));
    int64_t inner = 0;  // the first |dx| that is not inside the hole
    if (ai > 0 && bi > 0 && dy * dy < bi * bi)
      inner = static_cast<int64_t>(std::ceil(ai * std::sqrt(1.0L - (dy * dy) / (bi * bi))));
    if (inner > outer) continue;
    for (int side = -1; side <= 1; side += 2) {
      int64_t a = side > 0 ? cx + inner : cx - outer;
      int64_t b = side > 0 ? cx + outer : cx - inner;
      if (a < 0) a = 0;
      if (b > screen::WIDTH - 1) b = screen::WIDTH - 1;
      for (int64_t px = a; px <= b; ++px) f(px - cx, py - cy);
    }
  }
}

// The points of a circle or arc of radius r in the current line width.
template <class F>
void curve_points(int64_t cx, int64_t cy, int64_t r, F&& f) {
  if (line_thickness == LINE_THICK)
    band(cx, cy, r, f);
  else
    ellipse_outline(cx, cy, r, f);
}

int64_t mod360(int64_t a) { return ((a % 360) + 360) % 360; }

}  // namespace

}  // namespace qv::kit

namespace qv {

// A negative radius draws nothing, even 3 pixels wide.
void circle(int x, int y, int radius) {
  kit::Report report;
  if (radius < 0) return;
  const uint8_t c = static_cast<uint8_t>(kit::color);
  kit::curve_points(x, y, radius, [&](int64_t dx, int64_t dy) { kit::put(x + dx, y + dy, c); });
}

// Angles in degrees anticlockwise from 3 o'clock. A point's angle is judged
// on the circle before it is squashed, so the quarter arcs of the dial's rim
// meet exactly on the axes.
void arc(int x, int y, int stangle, int endangle, int radius) {
  kit::Report report;
  if (radius < 0) return;
  const uint8_t c = static_cast<uint8_t>(kit::color);
  const int64_t span = int64_t{endangle} - stangle;
  const bool full = span >= 360;
  const double start = static_cast<double>(kit::mod360(stangle));
  const double sweep = static_cast<double>(kit::mod360(span));
  constexpr double SLACK = 1e-9;
  const int64_t ry = kit::y_radius(radius);
  const double stretch = ry > 0 ? static_cast<double>(radius) / static_cast<double>(ry) : 1.0;
  kit::curve_points(x, y, radius, [&](int64_t dx, int64_t dy) {
    if (!full && (dx != 0 || dy != 0)) {
      double a = std::atan2(-static_cast<double>(dy) * stretch, static_cast<double>(dx)) * (180.0 / std::numbers::pi);
      a -= start;
      while (a < 0) a += 360.0;
      while (a >= 360.0) a -= 360.0;
      if (a > sweep + SLACK && a < 360.0 - SLACK) return;
    }
    kit::put(x + dx, y + dy, c);
  });
}

}  // namespace qv
