// The raster half of the graphics kit: lines, rectangles, circles, arcs,
// filled polygons, flood fill, saved screen rectangles and the palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/kit/draw_state.h"
#include "platform/kit/graphics.h"
#include "platform/screen/screen.h"
#include "support/kit_extras.h"
#include "support/page_probe.h"

namespace qv {
namespace kit_draw_test {

constexpr int W = screen::WIDTH, H = screen::HEIGHT;
using Pixel = std::pair<int, int>;

class KitDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::reset_palette();
    kit::reset_draw_state();
    cleardevice();
  }

  static int count(int c) {
    int n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) n += screen::pixels[y][x] == c;
    return n;
  }

  // Pixels that are not the background.
  static std::set<Pixel> lit() {
    std::set<Pixel> s;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (screen::pixels[y][x] != 0) s.insert({x, y});
    return s;
  }

  struct Box {
    int left = W, top = H, right = -1, bottom = -1;
  };
  static Box bounds() {
    Box b;
    for (auto [x, y] : lit()) {
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
    return b;
  }

  // Every pixel of the page compared with `expected(x, y)`; reports the first
  // few differences.
  static void expect_page(const std::function<int(int, int)>& expected) {
    int wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (screen::pixels[y][x] != expected(x, y) && ++wrong <= 5)
          ADD_FAILURE() << "pixel (" << x << "," << y << ") is " << int(screen::pixels[y][x]) << ", expected "
                        << expected(x, y);
    EXPECT_EQ(wrong, 0);
  }
};

// ---------------------------------------------------------------- polygons

const int kHex[] = {140, 90, 150, 80, 167, 80, 177, 90, 167, 100, 150, 100, 140, 90};

// The hexagon at anchor (140, 90): the exact picture, row by row.
int hex_pixel(int x, int y, int outline, int fill) {
  if (y < 80 || y > 100) return 0;
  const int left = 140 + std::abs(y - 90), right = 177 - std::abs(y - 90);
  if (x < left || x > right) return 0;
  if (y == 80 || y == 100 || x == left || x == right) return outline;
  return fill;
}

TEST_F(KitDraw, HexagonIsFilledAndOutlinedExactlyInsideItsBox) {
  setcolor(1);
  setfillstyle(FILL_SOLID, 15);
  fillpoly(7, kHex);
  expect_page([](int x, int y) { return hex_pixel(x, y, 1, 15); });
  EXPECT_EQ(getpixel(145, 90), 15u);
  EXPECT_EQ(getpixel(159, 94), 15u);
  const Box b = bounds();
  EXPECT_EQ(b.left, 140);
  EXPECT_EQ(b.right, 177);
  EXPECT_EQ(b.top, 80);
  EXPECT_EQ(b.bottom, 100);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(getpixel(kHex[2 * i], kHex[2 * i + 1]), 1u) << "vertex " << i;
}

// A neighbour up and to the right shares the slanted side; drawing it, even
// selected and outlined in another colour, must leave the first hex's
// interior alone.
TEST_F(KitDraw, NeighbouringHexesShareTheirSlantedSide) {
  auto hex_at = [](int x, int y) {
    const int p[] = {x, y, x + 10, y - 10, x + 27, y - 10, x + 37, y, x + 27, y + 10, x + 10, y + 10, x, y};
    fillpoly(7, p);
  };
  setcolor(1);
  setfillstyle(FILL_SOLID, 15);
  hex_at(140, 90);
  setcolor(8);
  setfillstyle(FILL_SOLID, 11);
  hex_at(167, 80);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(getpixel(167 + i, 80 + i), 8u) << "shared side step " << i;
  for (int y = 81; y <= 99; ++y) {
    const int left = 140 + std::abs(y - 90), right = 177 - std::abs(y - 90);
    for (int x = left + 1; x < right; ++x) ASSERT_EQ(getpixel(x, y), 15u) << x << "," << y;
  }
  EXPECT_EQ(getpixel(185, 80), 11u);  // the neighbour's own interior
}

// For convex shapes with shallow and steep sides the fill plus outline is
// solid on every row, and no fill pixel lies outside the true polygon.
TEST_F(KitDraw, FilledPolygonLeavesNoGapAtSlantedSidesAndStaysInside) {
  struct Case {
    std::vector<int> pts;
  } cases[] = {
      {{10, 10, 300, 40, 20, 90}},                 // shallow sides
      {{400, 5, 430, 300, 390, 200}},              // steep sides
      {{100, 150, 170, 160, 200, 250, 90, 330}},   // mixed
      {{500, 100, 600, 100, 600, 102, 500, 102}},  // one row of interior
  };
  for (const Case& c : cases) {
    cleardevice();
    setcolor(1);
    setfillstyle(FILL_SOLID, 14);
    const int n = static_cast<int>(c.pts.size() / 2);
    fillpoly(n, c.pts.data());
    for (int y = 0; y < H; ++y) {
      int first = -1, last = -1;
      for (int x = 0; x < W; ++x)
        if (screen::pixels[y][x] != 0) {
          if (first < 0) first = x;
          last = x;
        }
      for (int x = first; first >= 0 && x <= last; ++x) ASSERT_NE(getpixel(x, y), 0u) << "hole at " << x << "," << y;
    }
    // Inside-or-on test against every edge (the points run one way round).
    int orientation = 0;
    for (int i = 0; i < n && orientation == 0; ++i) {
      const int j = (i + 1) % n, k = (i + 2) % n;
      const long cross = long(c.pts[2 * j] - c.pts[2 * i]) * (c.pts[2 * k + 1] - c.pts[2 * i + 1]) -
                         long(c.pts[2 * j + 1] - c.pts[2 * i + 1]) * (c.pts[2 * k] - c.pts[2 * i]);
      orientation = cross > 0 ? 1 : cross < 0 ? -1 : 0;
    }
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if (screen::pixels[y][x] != 14) continue;
        for (int i = 0; i < n; ++i) {
          const int j = (i + 1) % n;
          const long cross = long(c.pts[2 * j] - c.pts[2 * i]) * (y - c.pts[2 * i + 1]) -
                             long(c.pts[2 * j + 1] - c.pts[2 * i + 1]) * (x - c.pts[2 * i]);
          ASSERT_GE(cross * orientation, 0) << "fill outside the polygon at " << x << "," << y;
        }
      }
    EXPECT_GT(count(14), 0);
  }
}

TEST_F(KitDraw, EmptyFillPatternPaintsTheBackground) {
  setfillstyle(FILL_SOLID, 7);
  const int big[] = {0, 0, 639, 0, 639, 349, 0, 349};
  fillpoly(4, big);
  setfillstyle(FILL_EMPTY, 15);
  setcolor(4);
  const int square[] = {80, 30, 110, 30, 110, 52, 80, 52, 80, 30};
  fillpoly(5, square);
  expect_page([](int x, int y) {
    if (x < 80 || x > 110 || y < 30 || y > 52) return (x == 0 || x == 639 || y == 0 || y == 349) ? 15 : 7;
    if (x == 80 || x == 110 || y == 30 || y == 52) return 4;
    return 0;
  });
}

TEST_F(KitDraw, FilledPolygonClipsAtThePageEdgeAndCopesWithWildPoints) {
  setcolor(1);
  setfillstyle(FILL_SOLID, 2);
  const int corner[] = {-100, -100, 100, -100, 100, 100, -100, 100};
  fillpoly(4, corner);
  expect_page([](int x, int y) {
    if (x > 100 || y > 100) return 0;
    return (x == 100 || y == 100) ? 1 : 2;
  });
  // A triangle far bigger than the page covers all of it with fill.
  cleardevice();
  const int huge[] = {INT_MIN, INT_MIN, INT_MAX, INT_MIN, 0, INT_MAX};
  fillpoly(3, huge);
  expect_page([](int, int) { return 2; });
  // Nothing at all when every point is far away, and no harm from n <= 0.
  cleardevice();
  const int far_away[] = {INT_MAX, INT_MAX, INT_MAX - 5, INT_MAX, INT_MAX, INT_MAX - 9};
  fillpoly(3, far_away);
  fillpoly(0, corner);
  fillpoly(-3, corner);
  fillpoly(3, nullptr);
  EXPECT_EQ(count(0), W * H);
}

// ---------------------------------------------------------------- lines

TEST_F(KitDraw, RectangleSetsExactlyItsFourSides) {
  rectangle(80, 155, 560, 280);
  expect_page([](int x, int y) {
    const bool on_side =
        ((y == 155 || y == 280) && x >= 80 && x <= 560) || ((x == 80 || x == 560) && y >= 155 && y <= 280);
    return on_side ? 15 : 0;
  });
  cleardevice();
  setlinestyle(LINE_SOLID, 0, LINE_THICK);
  setcolor(6);
  rectangle(120, 60, 520, 260);
  expect_page([](int x, int y) {
    const bool band = x >= 119 && x <= 521 && y >= 59 && y <= 261 && !(x >= 122 && x <= 518 && y >= 62 && y <= 258);
    // A thick side widens across itself only, so the outermost corners stay empty.
    const bool corner = (x == 119 || x == 521) && (y == 59 || y == 261);
    return band && !corner ? 6 : 0;
  });
}

// One pixel per step of the longer axis, each within half a pixel of the
// true line, both ends lit, and the same pixels whichever end comes first.
TEST_F(KitDraw, LinesAreBresenhamWithBothEndsAndNoDirection) {
  const int cases[][4] = {{0, 0, 10, 3}, {5, 5, 5, 5},    {300, 10, 20, 200},  {600, 340, 610, 0},
                          {7, 9, 31, 9}, {44, 3, 44, 60}, {100, 100, 140, 60}, {-50, 20, 700, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c[0] << "," << c[1] << " - " << c[2] << "," << c[3]);
    cleardevice();
    line(c[0], c[1], c[2], c[3]);
    const std::set<Pixel> forward = lit();
    cleardevice();
    line(c[2], c[3], c[0], c[1]);
    EXPECT_EQ(lit(), forward);

    const bool x_major = std::abs(c[2] - c[0]) > std::abs(c[3] - c[1]);
    std::map<int, int> per_step;
    for (auto [x, y] : forward) {
      const int major = x_major ? x : y, minor = x_major ? y : x;
      ++per_step[major];
      const double a1 = x_major ? c[0] : c[1], b1 = x_major ? c[1] : c[0];
      const double a2 = x_major ? c[2] : c[3], b2 = x_major ? c[3] : c[2];
      const double truth = a1 == a2 ? b1 : b1 + (major - a1) * (b2 - b1) / (a2 - a1);
      EXPECT_LE(std::abs(minor - truth), 0.5) << x << "," << y;
    }
    for (auto [step, n] : per_step) EXPECT_EQ(n, 1) << "step " << step;
    const int lo = std::max(0, std::min(x_major ? c[0] : c[1], x_major ? c[2] : c[3]));
    const int hi = std::min((x_major ? W : H) - 1, std::max(x_major ? c[0] : c[1], x_major ? c[2] : c[3]));
    EXPECT_EQ(static_cast<int>(per_step.size()), hi - lo + 1);
    for (int e = 0; e < 4; e += 2)
      if (c[e] >= 0 && c[e] < W && c[e + 1] >= 0 && c[e + 1] < H) {
        EXPECT_EQ(forward.count({c[e], c[e + 1]}), 1u);
      }
  }
}

TEST_F(KitDraw, ThickLinesWidenAcrossTheirDirection) {
  setlinestyle(LINE_SOLID, 0, LINE_THICK);
  line(10, 20, 30, 25);  // mostly horizontal: also above and below
  for (int x = 10; x <= 30; ++x) {
    int n = 0, top = H;
    for (int y = 0; y < H; ++y)
      if (getpixel(x, y)) {
        ++n;
        top = std::min(top, y);
      }
    EXPECT_EQ(n, 3) << "column " << x;
    EXPECT_EQ(getpixel(x, top + 1), 15u);
    EXPECT_EQ(getpixel(x, top + 2), 15u);
  }
  EXPECT_EQ(getpixel(10, 19), 15u);
  EXPECT_EQ(getpixel(10, 21), 15u);
  cleardevice();
  line(200, 100, 210, 110);  // diagonal counts as steep: left and right
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(getpixel(199 + i, 100 + i), 15u);
    EXPECT_EQ(getpixel(200 + i, 100 + i), 15u);
    EXPECT_EQ(getpixel(201 + i, 100 + i), 15u);
  }
  EXPECT_EQ(count(15), 33);
  // Any width but 3 is the normal one.
  cleardevice();
  setlinestyle(LINE_SOLID, 0, 2);
  line(0, 5, 639, 5);
  EXPECT_EQ(count(15), W);
}

// Lines whose ends lie at the far ends of the int range still land exactly
// where they cross the page, and fast.
TEST_F(KitDraw, WildLinesAreClippedExactly) {
  line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  expect_page([](int x, int y) { return x == y ? 15 : 0; });
  cleardevice();
  line(INT_MIN, 5, INT_MAX, 5);
  line(100, INT_MAX, 100, INT_MIN);
  expect_page([](int x, int y) { return (y == 5 || x == 100) ? 15 : 0; });
  cleardevice();
  setlinestyle(LINE_SOLID, 0, LINE_THICK);
  line(INT_MIN, INT_MAX, INT_MIN + 1, INT_MIN);   // steep, far left of the page
  rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // all four sides far away
  // Rises from y -2 to -1 half way along, which is exactly at x = 0; its
  // lower edge is row 0.
  line(INT_MAX, -1, INT_MIN, -2);
  expect_page([](int, int y) { return y == 0 ? 15 : 0; });
}

// ---------------------------------------------------------------- circles

TEST_F(KitDraw, CircleIsSquashedToThreeQuartersHeight) {
  circle(320, 150, 40);
  const Box b = bounds();
  EXPECT_EQ(b.left, 280);
  EXPECT_EQ(b.right, 360);
  EXPECT_EQ(b.top, 119);
  EXPECT_EQ(b.bottom, 181);
  for (Pixel p : {Pixel{280, 150}, Pixel{360, 150}, Pixel{320, 119}, Pixel{320, 181}})
    EXPECT_EQ(getpixel(p.first, p.second), 15u) << p.first << "," << p.second;
  // Closed: a fill from the centre stays inside.
  const int outline = count(15);
  setfillstyle(FILL_SOLID, 4);
  floodfill(320, 150, 15);
  EXPECT_EQ(count(15), outline);
  EXPECT_NEAR(count(4), 3896, 200);  // about pi * 40 * 31
  const Box filled = bounds();
  EXPECT_EQ(filled.left, 280);
  EXPECT_EQ(filled.bottom, 181);
}

TEST_F(KitDraw, EveryCircleOutlineIsClosed) {
  for (int r : {1, 2, 3, 5, 17, 120, 164, 300}) {
    cleardevice();
    circle(320, 175, r);
    setfillstyle(FILL_SOLID, 4);
    floodfill(0, 0, 15);
    EXPECT_EQ(getpixel(320, 175), 0u) << "radius " << r << " leaked to the centre";
    EXPECT_EQ(getpixel(0, 0), 4u);
  }
}

// Radii too big to step point by point are drawn row by row over the page;
// they must still divide the page where they cross it.
TEST_F(KitDraw, HugeCirclesCrossingThePageStayClosed) {
  struct Case {
    int cx, cy, r;
    Pixel outside, inside;
  } cases[] = {
      {320, 175 + 2325, 3000, {320, 0}, {320, 349}},         // flat top across the page
      {320 - 2900, 175, 3000, {639, 175}, {0, 175}},         // steep right side
      {320, 175 + 77500000, 100000000, {0, 0}, {639, 349}},  // almost a straight line
      {-600, -400, 1500, {639, 349}, {0, 0}},                // a corner cut off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "circle " << c.cx << "," << c.cy << " r " << c.r);
    cleardevice();
    circle(c.cx, c.cy, c.r);
    EXPECT_GT(count(15), 0);
    setfillstyle(FILL_SOLID, 4);
    floodfill(c.outside.first, c.outside.second, 15);
    EXPECT_EQ(getpixel(c.outside.first, c.outside.second), 4u);
    EXPECT_EQ(getpixel(c.inside.first, c.inside.second), 0u);
  }
}

TEST_F(KitDraw, ArcsCoverOnlyTheirQuarterAndTogetherTheCircle) {
  struct Case {
    int start, end;
    int sx, sy;  // sign the offsets from the centre may have (0: either)
  } cases[] = {
      {0, 90, 1, -1}, {90, 180, -1, -1}, {180, 270, -1, 1}, {270, 360, 1, 1}, {270, 90, 1, 0}, {-90, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "arc " << c.start << " to " << c.end);
    cleardevice();
    arc(320, 150, c.start, c.end, 100);
    ASSERT_GT(count(15), 100);
    for (auto [x, y] : lit()) {
      if (c.sx) {
        ASSERT_GE((x - 320) * c.sx, 0) << x << "," << y;
      }
      if (c.sy) {
        ASSERT_GE((y - 150) * c.sy, 0) << x << "," << y;
      }
    }
  }
  // The four rim quarters join into the whole circle, axis points included.
  circle(320, 150, 100);
  const std::set<Pixel> whole = lit();
  cleardevice();
  for (int q = 0; q < 4; ++q) arc(320, 150, 90 * q, 90 * q + 90, 100);
  EXPECT_EQ(lit(), whole);
  EXPECT_EQ(getpixel(420, 150), 15u);
  EXPECT_EQ(getpixel(320, 150 - 78), 15u);  // 100 * 0.775 rounded
}

// The dial's rim: arcs at 162 and 164, 3 pixels wide, give a solid band
// along both axes (radii 161 to 165).
TEST_F(KitDraw, ThickRimArcsFormABand) {
  setlinestyle(LINE_SOLID, 0, LINE_THICK);
  const int colours[] = {14, 12, 11, 13};
  for (int q = 0; q < 4; ++q) {
    setcolor(colours[q]);
    arc(320, 150, 90 * q, 90 * q + 90, 162);
    arc(320, 150, 90 * q, 90 * q + 90, 164);
  }
  for (int x = 320 + 161; x <= 320 + 165; ++x) EXPECT_NE(getpixel(x, 150), 0u) << "right axis x " << x;
  for (int x = 320 - 165; x <= 320 - 161; ++x) EXPECT_NE(getpixel(x, 150), 0u) << "left axis x " << x;
  for (int y = 150 - 128; y <= 150 - 125; ++y)
    EXPECT_EQ(getpixel(320, y), 12u) << "top y " << y;  // 90..180 drawn last there
  for (int y = 150 + 125; y <= 150 + 128; ++y) EXPECT_NE(getpixel(320, y), 0u) << "bottom y " << y;
  // Off the axes every rim pixel has its own quarter's colour.
  int off_axis = 0;
  for (auto [x, y] : lit()) {
    const int dx = x - 320, dy = y - 150;
    if (dx == 0 || dy == 0) continue;
    ++off_axis;
    const int expected = dy < 0 ? (dx > 0 ? 14 : 12) : (dx < 0 ? 11 : 13);
    ASSERT_EQ(getpixel(x, y), unsigned(expected)) << x << "," << y;
  }
  EXPECT_GT(off_axis, 4 * 4 * 150);  // four quarters, several rings deep
}

// A 3-pixel curve is a solid band: as thick at the top as at the sides, and
// no background pixel left walled in between its rings.
TEST_F(KitDraw, ThickCirclesAreSolidBands) {
  const int cx = 320, cy = 175;
  auto run = [](auto lit_at, int from, int step) {  // set pixels in a row from `from`
    int n = 0;
    for (int i = from; i >= 0 && i < W && lit_at(i); i += step) ++n;
    return n;
  };
  for (int r : {40, 100, 162, 164}) {
    SCOPED_TRACE(r);
    cleardevice();
    setlinestyle(LINE_SOLID, 0, LINE_THICK);
    setcolor(15);
    circle(cx, cy, r);
    const int ry = (r * 7750 + 5000) / 10000;
    auto column = [&](int y) { return getpixel(cx, y) != 0; };
    auto row = [&](int x) { return getpixel(x, cy) != 0; };
    EXPECT_EQ(run(column, cy - ry - 1, 1), 3) << "top";
    EXPECT_EQ(run(column, cy + ry + 1, -1), 3) << "bottom";
    EXPECT_EQ(run(row, cx + r + 1, -1), 3) << "right";
    EXPECT_EQ(run(row, cx - r - 1, 1), 3) << "left";
    EXPECT_EQ(getpixel(cx, cy - ry - 2), 0u);
    EXPECT_EQ(getpixel(cx + r + 2, cy), 0u);
    int walled_in = 0;
    for (int y = 1; y < H - 1; ++y)
      for (int x = 1; x < W - 1; ++x)
        walled_in += screen::pixels[y][x] == 0 && screen::pixels[y - 1][x] && screen::pixels[y + 1][x] &&
                     screen::pixels[y][x - 1] && screen::pixels[y][x + 1];
    EXPECT_EQ(walled_in, 0);
  }
}

TEST_F(KitDraw, WildCirclesAndArcsDoNoHarm) {
  const int cases[][3] = {{INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX}, {0, 0, INT_MAX},
                          {320, 175, INT_MIN},         {INT_MIN, 175, 5},           {320, 175, -1}};
  setlinestyle(LINE_SOLID, 0, LINE_THICK);
  for (const auto& c : cases) {
    circle(c[0], c[1], c[2]);
    arc(c[0], c[1], INT_MIN, INT_MAX, c[2]);
    arc(c[0], c[1], 45, 45, c[2]);
  }
  EXPECT_EQ(count(0), W * H);
  arc(320, 175, INT_MAX - 10, INT_MAX, 50);  // angles far out of range still make an arc
  EXPECT_GT(count(15), 0);
}

// ---------------------------------------------------------------- flood fill

void draw_demo_grid() {
  setcolor(1);
  for (int k = 0; k <= 8; ++k) line(140 + 30 * k, 100, 140 + 30 * k, 210);
  for (int k = 0; k <= 5; ++k) line(140, 100 + 22 * k, 380, 100 + 22 * k);
}

TEST_F(KitDraw, FloodFillFillsExactlyTheDemoCell) {
  draw_demo_grid();
  std::vector<uint8_t> before(&screen::pixels[0][0], &screen::pixels[0][0] + W * H);
  setfillstyle(FILL_SOLID, 11);
  floodfill(303, 162, 1);
  expect_page([&](int x, int y) {
    if (x >= 291 && x <= 319 && y >= 145 && y <= 165) return 11;
    return int(before[y * W + x]);
  });
}

TEST_F(KitDraw, FloodFillEdgeCases) {
  draw_demo_grid();
  // Pixels already in the fill colour, and a fill in the border colour, end.
  putpixel(300, 150, 11);
  putpixel(310, 160, 11);
  setfillstyle(FILL_SOLID, 11);
  floodfill(303, 162, 1);
  EXPECT_EQ(count(11), 29 * 21);
  setfillstyle(FILL_SOLID, 1);
  floodfill(303, 162, 1);
  EXPECT_EQ(count(11), 0);

  // Seed on the border or off the page: nothing.
  std::vector<uint8_t> before(&screen::pixels[0][0], &screen::pixels[0][0] + W * H);
  setfillstyle(FILL_SOLID, 4);
  floodfill(140, 150, 1);
  floodfill(-1, 150, 1);
  floodfill(INT_MAX, INT_MIN, 1);
  floodfill(640, 0, 1);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), &screen::pixels[0][0]));

  // No border anywhere: the whole page, up to its edges.
  cleardevice();
  floodfill(0, 349, 9);
  EXPECT_EQ(count(4), W * H);
  // Border colour masked like every colour.
  cleardevice();
  draw_demo_grid();
  floodfill(303, 162, 17);
  EXPECT_EQ(count(4), 29 * 21);
}

// ---------------------------------------------------------------- images

TEST_F(KitDraw, ImageLayoutIsPlanarMostSignificantBitFirst) {
  const int colours[10] = {8, 4, 2, 1, 15, 0, 0, 0, 9, 3};
  for (int i = 0; i < 10; ++i) putpixel(50 + i, 60, colours[i]);
  ASSERT_EQ(imagesize(50, 60, 59, 60), 4u + 4 * 2);
  uint8_t buf[12];
  getimage(50, 60, 59, 60, buf);
  const uint8_t expected[12] = {9, 0, 0, 0, 0x88, 0x80, 0x48, 0x00, 0x28, 0x40, 0x18, 0xC0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(buf[i], expected[i]) << "byte " << i;
}

void paint_pattern() {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) screen::pixels[y][x] = static_cast<uint8_t>((x * 7 + y * 3 + (x ^ y) / 5) & 15);
}

TEST_F(KitDraw, ScreenstoreRectangleRoundTrips) {
  EXPECT_EQ(imagesize(119, 59, 521, 261), 41416u);
  paint_pattern();
  std::vector<uint8_t> saved(41418, 0xAA);
  getimage(119, 59, 521, 261, saved.data());
  EXPECT_EQ(saved[0], 402 & 0xFF);
  EXPECT_EQ(saved[1], 402 >> 8);
  EXPECT_EQ(saved[2], 202);
  EXPECT_EQ(saved[3], 0);
  EXPECT_EQ(saved[41416], 0xAA);  // nothing past the image
  EXPECT_EQ(saved[41417], 0xAA);
  std::vector<uint8_t> before(&screen::pixels[0][0], &screen::pixels[0][0] + W * H);

  setfillstyle(FILL_SOLID, 15);
  const int page[] = {123, 63, 517, 63, 517, 257, 123, 257, 123, 63};
  fillpoly(5, page);
  rectangle(119, 59, 521, 261);
  putimage(119, 59, saved.data(), PUT_COPY);
  expect_page([&](int x, int y) { return int(before[y * W + x]); });
}

TEST_F(KitDraw, PutImageOperations) {
  // A 3 x 2 image of colours 0..5 over a screen holding 6 everywhere.
  for (int i = 0; i < 6; ++i) putpixel(i % 3, i / 3, i);
  uint8_t img[4 + 2 * 4];
  getimage(0, 0, 2, 1, img);
  struct Case {
    int op;
    std::function<int(int, int)> result;
  } cases[] = {
      {PUT_COPY, [](int s, int) { return s; }},      {PUT_XOR, [](int s, int d) { return s ^ d; }},
      {PUT_OR, [](int s, int d) { return s | d; }},  {PUT_AND, [](int s, int d) { return s & d; }},
      {PUT_NOT, [](int s, int) { return ~s & 15; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "op " << c.op);
    std::memset(screen::pixels, 6, sizeof screen::pixels);
    putimage(100, 200, img, c.op);
    expect_page([&](int x, int y) {
      if (x >= 100 && x <= 102 && y >= 200 && y <= 201) return c.result((y - 200) * 3 + (x - 100), 6);
      return 6;
    });
  }
  std::memset(screen::pixels, 6, sizeof screen::pixels);
  putimage(100, 200, img, 5);  // not an operation: nothing drawn
  EXPECT_EQ(count(6), W * H);
}

// The splash band: colour-8 bits OR-ed onto the screen.
TEST_F(KitDraw, OrPutAddsPlaneBitsOnly) {
  std::vector<uint8_t> band(4 + 50 * 4 * 2, 0);
  band[0] = 15;                                                 // 16 wide
  band[2] = 49;                                                 // 50 high
  for (int row = 0; row < 50; ++row) band[4 + row * 8] = 0xF0;  // left half set in the bit-3 plane
  putpixel(122, 30, 3);
  putimage(120, 25, band.data(), PUT_OR);
  EXPECT_EQ(getpixel(122, 30), 11u);
  EXPECT_EQ(getpixel(123, 74), 8u);
  EXPECT_EQ(getpixel(124, 40), 0u);
  EXPECT_EQ(count(8) + count(11), 4 * 50);
}

TEST_F(KitDraw, ImagesClipAtThePageAndHeadersBoundTheReads) {
  paint_pattern();
  // Saved off the page: those pixels come back as 0.
  std::vector<uint8_t> part(imagesize(-4, -2, 3, 1));
  getimage(-4, -2, 3, 1, part.data());
  cleardevice();
  putimage(100, 100, part.data(), PUT_COPY);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const int expected = (x >= 4 && y >= 2) ? ((x - 4) * 7 + (y - 2) * 3 + ((x - 4) ^ (y - 2)) / 5) & 15 : 0;
      EXPECT_EQ(getpixel(100 + x, 100 + y), unsigned(expected)) << x << "," << y;
    }

  // Put partly off each edge: only the page part is drawn.
  cleardevice();
  std::vector<uint8_t> white(4 + 20 * 4 * 3, 0xFF);
  white[0] = 19, white[1] = 0, white[2] = 19, white[3] = 0;
  putimage(630, 340, white.data(), PUT_COPY);
  putimage(-10, -10, white.data(), PUT_COPY);
  EXPECT_EQ(count(15), 10 * 10 * 2);

  // The widest image the header can describe, exactly as large as it says,
  // put at wild places: reads stay inside it (the sanitizer checks).
  std::vector<uint8_t> wide(4 + 1 * 4 * 8192, 0xFF);
  wide[0] = wide[1] = 0xFF;
  wide[2] = wide[3] = 0;
  cleardevice();
  putimage(-65000, 7, wide.data(), PUT_COPY);
  EXPECT_EQ(count(15), 536);  // x 0..535
  for (auto [x, y] : std::vector<Pixel>{{INT_MIN, 0}, {INT_MAX, 0}, {0, INT_MIN}, {0, INT_MAX}, {-65536, 0}})
    putimage(x, y, wide.data(), PUT_XOR);
  EXPECT_EQ(count(15), 536);
  putimage(0, 0, nullptr, PUT_COPY);

  // Rectangles that cannot be saved: size 0 and nothing written.
  uint8_t sentinel[8];
  std::memset(sentinel, 0x5A, sizeof sentinel);
  const int bad[][4] = {{10, 10, 5, 20}, {10, 10, 20, 5}, {INT_MIN, 0, INT_MAX, 0}, {0, 0, 70000, 0}};
  for (const auto& b : bad) {
    EXPECT_EQ(imagesize(b[0], b[1], b[2], b[3]), 0u);
    getimage(b[0], b[1], b[2], b[3], sentinel);
  }
  for (uint8_t v : sentinel) EXPECT_EQ(v, 0x5A);
}

// ---------------------------------------------------------------- state

TEST_F(KitDraw, PaletteAndBackground) {
  setbkcolor(1);
  EXPECT_EQ(screen::palette[0], 1);
  setpalette(1, 0);
  setpalette(8, 8 + 64);
  EXPECT_EQ(screen::palette[1], 0);
  EXPECT_EQ(screen::palette[8], 8);
  EXPECT_EQ(screen::palette[0], 1);  // index 0 keeps its copy
  setbkcolor(6);
  EXPECT_EQ(screen::palette[0], 20);
  uint8_t kept[16];
  std::memcpy(kept, screen::palette, sizeof kept);
  setpalette(16, 5);
  setpalette(-1, 5);
  EXPECT_EQ(std::memcmp(kept, screen::palette, sizeof kept), 0);
}

TEST_F(KitDraw, ColoursAreMaskedAndPixelsReadBack) {
  setcolor(17);
  EXPECT_EQ(getcolor(), 1);
  line(0, 0, 3, 0);
  EXPECT_EQ(getpixel(3, 0), 1u);
  putpixel(10, 10, 0x1F);
  EXPECT_EQ(getpixel(10, 10), 15u);
  putpixel(-1, 0, 15);
  putpixel(640, 349, 15);
  putpixel(INT_MIN, INT_MAX, 15);
  EXPECT_EQ(getpixel(-1, 0), 0u);
  EXPECT_EQ(getpixel(0, 350), 0u);
  EXPECT_EQ(getpixel(INT_MAX, INT_MIN), 0u);
  EXPECT_EQ(count(0), W * H - 5);
  setfillstyle(FILL_SOLID, 27);
  EXPECT_EQ(kit::fill_color, 11);
}

// A window presents a new frame only when the screen says it changed: every
// call that changes what is on show must say so, or the window goes stale.
TEST_F(KitDraw, EveryCallThatChangesThePageTellsTheWindow) {
  const int square[] = {10, 10, 300, 10, 300, 300, 10, 300};
  uint8_t img[4 + 4 * 4 * 2];
  struct Case {
    const char* what;
    std::function<void()> prepare, call;
  } cases[] = {
      {"cleardevice", [] { putpixel(1, 1, 3); }, [] { cleardevice(); }},
      {"putpixel", [] {}, [] { putpixel(1, 1, 3); }},
      {"line", [] {}, [] { line(0, 0, 639, 349); }},
      {"rectangle", [] {}, [] { rectangle(5, 5, 600, 300); }},
      {"circle", [] {}, [] { circle(320, 175, 100); }},
      {"arc", [] {}, [] { arc(320, 175, 0, 180, 100); }},
      {"fillpoly", [] {}, [&] { fillpoly(4, square); }},
      {"floodfill", [] {}, [] { floodfill(320, 175, 15); }},
      {"putimage",
       [&] {
         putpixel(0, 0, 5);
         getimage(0, 0, 15, 3, img);
       },
       [&] { putimage(20, 20, img, PUT_COPY); }},
      {"setpalette", [] {}, [] { setpalette(3, 9); }},
      {"setbkcolor", [] {}, [] { setbkcolor(2); }},
      {"outtextxy", [] {}, [] { outtextxy(10, 10, "one call"); }},
      {"outtextxy triplex", [] { settextstyle(FONT_TRIPLEX, TEXT_HORIZONTAL, 6); }, [] { outtextxy(10, 100, "Two"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cleardevice();
    c.prepare();
    const qvtest::OnShow before = qvtest::on_show();
    const uint64_t serial = screen::serial;
    c.call();
    ASSERT_FALSE(qvtest::on_show() == before) << "the call shows something new";
    EXPECT_NE(screen::serial, serial) << "but the window was not told";
  }
}

TEST_F(KitDraw, ResetRestoresTheStartingState) {
  setcolor(3);
  setfillstyle(FILL_EMPTY, 4);
  setlinestyle(LINE_SOLID, 0, LINE_THICK);
  kit::text_font = 1, kit::text_size = 4, kit::text_hjust = 1, kit::text_vjust = 1;
  kit::reset_draw_state();
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(kit::fill_pattern, FILL_SOLID);
  EXPECT_EQ(kit::fill_color, 15);
  EXPECT_EQ(kit::line_thickness, 1);
  EXPECT_EQ(kit::text_font, 0);
  EXPECT_EQ(kit::text_direction, 0);
  EXPECT_EQ(kit::text_size, 1);
  EXPECT_EQ(kit::text_hjust, JUSTIFY_LEFT);
  EXPECT_EQ(kit::text_vjust, JUSTIFY_TOP);
}

}  // namespace kit_draw_test
}  // namespace qv
