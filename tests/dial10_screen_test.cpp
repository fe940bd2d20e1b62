// The Vuzo 10 screen as the player sees it: where the numbers stand and in
// which colour, the rim and circles, the frames of a turning ring, and that
// a turn leaves nothing of itself behind outside its ring's band.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dial10/dial.h"
#include "platform/screen/screen.h"
#include "support/graphics_page_test.h"
#include "support/page_probe.h"
#include "support/scripted_backend.h"
#include "toolkit/buttons.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"

namespace qv {
namespace dial10_screen_test {

constexpr int CX = 320, CY = 150;
const int QUAD_COLOUR[5] = {0, 13, 14, 12, 11};
const int X_SIGN[5] = {0, 1, 1, -1, -1}, Y_SIGN[5] = {0, 1, -1, -1, 1};

struct Point {
  int x, y;
};

// Where the number of ring r, sector s stands at sub-step k of quadrant q.
Point label_point(int r, int s, int k, int q) {
  int x = MLX[1][r][s][k] * (40 * r - 17) / (40 * r);
  int y = MLY[1][r][s][k] * (30 * r - 12) / (30 * r);
  return {CX + X_SIGN[q] * x, CY + Y_SIGN[q] * y};
}

int slot_of(int r, int s, int q) {
  const int slot[5] = {0, r + 1 - s, r + s, 3 * r + 1 - s, 3 * r + s};
  return slot[q];
}

// The colour a player should see at a point: its quadrant's, and on an axis
// the quadrant's clockwise of it.
int colour_at(int x, int y) {
  int dx = x - CX, dy = y - CY;
  if (dy == 0) return dx > 0 ? 13 : 12;
  if (dx == 0) return dy > 0 ? 11 : 14;
  if (dx > 0) return dy > 0 ? 13 : 14;
  return dy < 0 ? 12 : 11;
}

// The pixels a text inks when centred on (x, y).
std::vector<Point> text_pixels(int x, int y, const char* text) {
  const int l = x - 12, t = y - 8, r = x + 12, b = y + 8;
  qvtest::Pixels alone = qvtest::drawn_alone(l, t, r, b, [&] {
    setcolor(15);
    settextstyle(0, 0, 1);
    settextjustify(1, 1);
    outtextxy(x, y, text);
  });
  std::vector<Point> out;
  for (int py = t; py <= b; py++)
    for (int px = l; px <= r; px++)
      if (alone[(size_t)(py - t) * (r - l + 1) + (px - l)] != 0) out.push_back({px, py});
  return out;
}

double ellipse(int dx, int dy, int radius) {
  double rx = radius, ry = (radius * 7750 + 5000) / 10000;
  return (dx / rx) * (dx / rx) + (dy / ry) * (dy / ry);
}

// Strictly inside ring r's band: outside the circle at 40(r-1), inside the
// one at 40r (ring 4 inside the rim at 160).
bool inside_band(int r, int px, int py) {
  int dx = px - CX, dy = py - CY;
  return (r == 1 || ellipse(dx, dy, 40 * (r - 1)) > 1.0) && ellipse(dx, dy, 40 * r) < 1.0;
}

qvtest::Pixels page() { return qvtest::whole_page(); }
uint8_t at(const qvtest::Pixels& p, int x, int y) { return p[(size_t)y * screen::WIDTH + x]; }

// Pixels that only the circles and rim own, from drawing them alone.
std::vector<bool> circle_and_rim_mask() {
  qvtest::Pixels alone = qvtest::drawn_alone(0, 0, screen::WIDTH - 1, screen::HEIGHT - 1, [] {
    setcolor(15);
    setlinestyle(0, 0, 1);
    for (int r = 40; r <= 120; r += 40) circle(CX, CY, r);
    setlinestyle(0, 0, 3);
    arc(CX, CY, 0, 360, 162);
    arc(CX, CY, 0, 360, 164);
    setlinestyle(0, 0, 1);
  });
  std::vector<bool> mask(alone.size());
  for (size_t i = 0; i < alone.size(); i++) mask[i] = alone[i] != 0;
  return mask;
}

class DialScreen : public qvtest::GraphicsPageTest {
 protected:
  void new_dial(unsigned seed) {
    srand(seed);
    cleardevice();
    Dial_init();
    Make_dial();
  }
};

TEST_F(DialScreen, Resting_numbers_stand_inside_their_quadrant_and_band_in_its_colour) {
  for (unsigned seed : {1u, 77u, 4242u}) {
    new_dial(seed);
    qvtest::Pixels p = page();
    for (int r = 1; r <= 4; r++)
      for (int s = 1; s <= r; s++)
        for (int q = 1; q <= 4; q++) {
          Point c = label_point(r, s, 2, q);
          const char* text = N[r][slot_of(r, s, q)];
          std::vector<Point> ink = text_pixels(c.x, c.y, text);
          ASSERT_FALSE(ink.empty());
          std::string where = "seed " + std::to_string(seed) + " ring " + std::to_string(r) + " sector " +
                              std::to_string(s) + " quadrant " + std::to_string(q) + " \"" + text + "\"";
          int wrong = 0, outside = 0;
          for (Point i : ink) {
            wrong += at(p, i.x, i.y) != QUAD_COLOUR[q];
            outside += colour_at(i.x, i.y) != QUAD_COLOUR[q] || i.x == CX || i.y == CY || !inside_band(r, i.x, i.y);
          }
          EXPECT_EQ(wrong, 0) << where;
          EXPECT_EQ(outside, 0) << where;
        }
    // Inside the rim, each quadrant shows number colours of its own only.
    for (int y = CY - 130; y <= CY + 130; y++)
      for (int x = CX - 170; x <= CX + 170; x++) {
        int c = at(p, x, y);
        if ((c == 11 || c == 12 || c == 13 || c == 14) && ellipse(x - CX, y - CY, 160) < 1.0) {
          ASSERT_EQ(c, colour_at(x, y)) << "seed " << seed << " at " << x << "," << y;
        }
      }
  }
}

TEST_F(DialScreen, CirclesRimSpokesButtonsAndTitleAreWhereTheyBelong) {
  new_dial(3);
  qvtest::Pixels p = page();
  EXPECT_EQ(Game, GAME_VUZO10);

  // Thin circles: every pixel of each 1-pixel circle is white on the dial.
  for (int radius = 40; radius <= 120; radius += 40) {
    qvtest::Pixels alone = qvtest::drawn_alone(0, 0, 639, 349, [&] {
      setcolor(15);
      setlinestyle(0, 0, 1);
      circle(CX, CY, radius);
    });
    int drawn = 0, white = 0;
    for (size_t i = 0; i < alone.size(); i++) {
      if (alone[i]) drawn++, white += p[i] == 15;
    }
    EXPECT_EQ(white, drawn) << "circle " << radius;
  }
  // The rim: a 3-pixel band at 162 and one at 164, in the quadrants' colours.
  for (int q = 1; q <= 4; q++) {
    const int from[5] = {0, 270, 0, 90, 180};
    qvtest::Pixels alone = qvtest::drawn_alone(0, 0, 639, 349, [&] {
      setcolor(15);
      setlinestyle(0, 0, 3);
      arc(CX, CY, from[q] + 1, from[q] + 89, 162);
      arc(CX, CY, from[q] + 1, from[q] + 89, 164);
      setlinestyle(0, 0, 1);
    });
    int drawn = 0, right = 0;
    for (size_t i = 0; i < alone.size(); i++) {
      if (alone[i]) drawn++, right += p[i] == QUAD_COLOUR[q];
    }
    EXPECT_GT(drawn, 300);
    EXPECT_EQ(right, drawn) << "rim of quadrant " << q;
  }
  // Rim band 161..165 across, nothing beyond; the cross of ring 1.
  for (int x = CX + 161; x <= CX + 165; x++) EXPECT_EQ(at(p, x, CY + 1), 13) << x;
  EXPECT_EQ(at(p, CX + 166, CY + 1), 0);
  EXPECT_EQ(at(p, CX + 160, CY + 1), 0);
  for (int d = 0; d <= 30; d++) {
    EXPECT_EQ(at(p, CX, CY + d), 15);
    EXPECT_EQ(at(p, CX, CY - d), 15);
    EXPECT_EQ(at(p, CX + d, CY), 15);
    EXPECT_EQ(at(p, CX - d, CY), 15);
  }

  for (int16_t b : {5, 6, 7, 8, 9, 10, 11, 12, 2, 3, 4}) {
    int l = Button[b][0], t = Button[b][1], r = Button[b][2], bt = Button[b][3];
    qvtest::Pixels alone = qvtest::drawn_alone(l, t, r, bt, [&] {
      settextstyle(0, 0, 1);
      Make_Button(b);
    });
    EXPECT_EQ(qvtest::region(l, t, r, bt), alone) << "button " << b;
  }
  qvtest::Pixels title = qvtest::drawn_alone(100, 295, 180, 315, [] {
    setcolor(7);
    settextstyle(0, 0, 1);
    settextjustify(1, 1);
    outtextxy(140, 305, "Vuzo 10");
  });
  EXPECT_EQ(qvtest::region(100, 295, 180, 315), title);
  EXPECT_GT(qvtest::count_colour(80, 318, 200, 342, 7), 0) << "clock box";
}

// Every ring, both ways: the three middle frames and the end. Outside the
// turning ring's band nothing changes at any moment; inside it, the middle
// frame puts the edge numbers on the axes in the colour clockwise of them;
// the ring ends as a dial freshly drawn with the turned numbers.
TEST_F(DialScreen, A_turning_ring_touches_only_its_own_band) {
  const std::vector<bool> owned = circle_and_rim_mask();
  for (int r = 1; r <= 4; r++)
    for (int16_t direction : {DIAL_CW, DIAL_ACW}) {
      new_dial(10 + r);
      const qvtest::Pixels before = page();
      char before_n[5][18][8];
      std::memcpy(before_n, N, sizeof N);
      // The ring's own picture at rest (a border spoke may start a pixel
      // beyond its circle).
      const qvtest::Pixels own =
          qvtest::drawn_alone(0, 0, 639, 349, [&] { Draw_ring((int16_t)r, 0, 2, NUM_COLOURED); });
      std::vector<qvtest::Pixels> frames;
      const int64_t t0 = backend.now();
      for (int f = 0; f < 3; f++) backend.at(t0 + 50 + 100 * f, [&] { frames.push_back(page()); });
      Rotate_ring(direction, (int16_t)r);
      ASSERT_EQ(frames.size(), 3u);
      EXPECT_EQ(backend.now() - t0, 300) << "three 100 ms pauses";
      std::string what = "ring " + std::to_string(r) + (direction ? " clockwise" : " anticlockwise");

      for (int f = 0; f < 3; f++) {
        int strays = 0;
        for (int y = 0; y < screen::HEIGHT; y++)
          for (int x = 0; x < screen::WIDTH; x++) {
            size_t i = (size_t)y * screen::WIDTH + x;
            // A spoke's tip may poke a pixel past its circle onto the
            // background; it must never change what something else drew.
            if (frames[f][i] != before[i] && (owned[i] || (!inside_band(r, x, y) && before[i] != 0 && own[i] == 0)))
              strays++;
          }
        EXPECT_EQ(strays, 0) << what << ", frame " << f + 1;
      }

      // Frame 2: numbers at the sector border, the texts not yet moved.
      const int c = direction ? 4 : 0;
      int on_axis = 0;
      for (int s = 1; s <= r; s++)
        for (int q = 1; q <= 4; q++) {
          Point pt = label_point(r, s, q == 1 || q == 3 ? c : 4 - c, q);
          on_axis += pt.x == CX || pt.y == CY;
          for (Point i : text_pixels(pt.x, pt.y, before_n[r][slot_of(r, s, q)]))
            ASSERT_EQ(at(frames[1], i.x, i.y), colour_at(pt.x, pt.y)) << what << " sector " << s << " quadrant " << q;
        }
      EXPECT_EQ(on_axis, 4) << what;

      // At rest again: exactly a fresh drawing of the turned dial.
      const qvtest::Pixels after = page();
      qvtest::Pixels fresh = qvtest::drawn_alone(0, 0, 639, 349, [] { Make_dial(); });
      EXPECT_EQ(after, fresh) << what;
    }
}

TEST_F(DialScreen, TheFlashingTurnsRingsWhiteInPairsAndEndsColoured) {
  new_dial(8);
  const qvtest::Pixels before = page();
  auto colour_of = [&](const qvtest::Pixels& p, int r) {
    Point pt = label_point(r, 1, 2, 1);
    std::vector<Point> ink = text_pixels(pt.x, pt.y, N[r][slot_of(r, 1, 1)]);
    return (int)at(p, ink[0].x, ink[0].y);
  };
  std::vector<qvtest::Pixels> seen;
  const int64_t t0 = backend.now();
  for (int64_t t : {150, 450, 750}) backend.at(t0 + t, [&] { seen.push_back(page()); });
  Win_ring();
  EXPECT_EQ(backend.now() - t0, 3000) << "ten pauses of 300 ms";
  ASSERT_EQ(seen.size(), 3u);
  // 150 ms: the first half drew every ring white at once.
  for (int r = 1; r <= 4; r++) EXPECT_EQ(colour_of(seen[0], r), 15) << r;
  // 450 ms: rings 1 and 2 coloured again, 3 and 4 still white.
  EXPECT_EQ(colour_of(seen[1], 1), 13);
  EXPECT_EQ(colour_of(seen[1], 2), 13);
  EXPECT_EQ(colour_of(seen[1], 4), 15);
  // 750 ms: all coloured.
  for (int r = 1; r <= 4; r++) EXPECT_EQ(colour_of(seen[2], r), 13) << r;
  EXPECT_EQ(page(), before) << "the flashing ends with the dial as it was";
}

}  // namespace dial10_screen_test
}  // namespace qv
