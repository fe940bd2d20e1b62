// Area fills: filled polygons (the hexes, squares and panels) and the flood
// fill of the instruction pages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/kit/draw_state.h"
#include "platform/kit/graphics.h"
#include "platform/kit/raster.h"
#include "platform/screen/screen.h"

namespace qv::kit {

namespace {

int64_t floor_div(__int128 num, int64_t den) {  // den > 0
  __int128 q = num / den;
  if (num % den != 0 && num < 0) --q;
  return static_cast<int64_t>(q);
}

// Where an edge crosses a scan row: the pixel centres left of it end at
// `floor`, those right of it start at `ceil`. Both are pinned just outside
// the page so that far-off crossings keep their order.
struct Crossing {
  int64_t floor, ceil;
  bool operator<(const Crossing& o) const { return floor != o.floor ? floor < o.floor : ceil < o.ceil; }
};

int64_t pin(int64_t x) { return std::clamp<int64_t>(x, -1, screen::WIDTH); }

// Even-odd fill of the polygon's interior, pixel centres on the integer
// grid. Each edge counts on the rows from its upper end up to, not
// including, its lower end, so a vertex between two edges is counted once.
void fill_polygon(size_t n, const int* pts, uint8_t c) {
  int64_t top = pts[1], bottom = pts[1];
  for (size_t i = 1; i < n; ++i) {
    top = std::min<int64_t>(top, pts[2 * i + 1]);
    bottom = std::max<int64_t>(bottom, pts[2 * i + 1]);
  }
  top = std::max<int64_t>(top, 0);
  bottom = std::min<int64_t>(bottom, screen::HEIGHT - 1);

  static std::vector<Crossing> crossings;
  for (int64_t y = top; y <= bottom; ++y) {
    crossings.clear();
    for (size_t i = 0; i < n; ++i) {
      const size_t j = i + 1 < n ? i + 1 : 0;
      int64_t xa = pts[2 * i], ya = pts[2 * i + 1], xb = pts[2 * j], yb = pts[2 * j + 1];
      if (ya == yb) continue;
      if (ya > yb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
      }
      if (y < ya || y >= yb) continue;
      const __int128 num = static_cast<__int128>(y - ya) * (xb - xa);
      const int64_t den = yb - ya;
      const int64_t step = floor_div(num, den);
      const bool exact = num % den == 0;
      crossings.push_back({pin(xa + step), pin(xa + step + (exact ? 0 : 1))});
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) hspan(y, crossings[k].ceil, crossings[k + 1].floor, c);
  }
}

}  // namespace

}  // namespace qv::kit

namespace qv {

// Filled in the fill style, then outlined through every point and back to
// the first in the drawing colour and width, so fill and outline leave no
// gap between them.
void fillpoly(int numpoints, const int* polypoints) {
  if (numpoints <= 0 || polypoints == nullptr) return;
  const size_t n = static_cast<size_t>(numpoints);
  kit::fill_polygon(n, polypoints, kit::area_fill_color(kit::fill_pattern, kit::fill_color));
  for (size_t i = 0; i < n; ++i) {
    const size_t j = i + 1 < n ? i + 1 : 0;
    kit::draw_line(polypoints[2 * i], polypoints[2 * i + 1], polypoints[2 * j], polypoints[2 * j + 1], kit::color,
                   kit::line_thickness);
  }
  kit::report_drawn();
}

// Fills the 4-connected area around (x, y) that holds no border pixel. Runs
// of a row are filled at once and the rows above and below queued on an
// explicit stack; a visited map keeps every pixel to one visit, so the fill
// ends even where the area already holds the fill colour.
void floodfill(int x, int y, int border) {
  kit::Report report;
  const uint8_t edge = static_cast<uint8_t>(border & 15);
  if (!kit::on_page(x, y) || screen::pixels[y][x] == edge) return;
  const uint8_t c = kit::area_fill_color(kit::fill_pattern, kit::fill_color);

  static bool seen[screen::HEIGHT][screen::WIDTH];
  static std::vector<std::pair<int, int>> stack;
  std::fill(&seen[0][0], &seen[0][0] + sizeof seen, false);
  stack.clear();
  auto open = [&](int px, int py) { return !seen[py][px] && screen::pixels[py][px] != edge; };

  stack.emplace_back(x, y);
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    while (right < screen::WIDTH - 1 && open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) {
      seen[sy][px] = true;
      screen::pixels[sy][px] = c;
    }
    kit::mark_drawn(left, sy, right, sy);
    // Queue the first pixel of every open run next to this one.
    for (int ny = sy - 1; ny <= sy + 1; ny += 2) {
      if (ny < 0 || ny >= screen::HEIGHT) continue;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        if (o && !in_run) stack.emplace_back(px, ny);
        in_run = o;
      }
    }
  }
}

}  // namespace qv
