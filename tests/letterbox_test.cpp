// Where the 4:3 page sits in windows of any shape, and how window points
// reach page pixels and back.
#include "platform/frame/letterbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace qv::frame {
namespace letterbox_test {

TEST(Letterbox, KeepsFourToThreeCentredInAnyOutput) {
  struct Case {
    int w, h;
    Box box;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},        // exact
      {1280, 960, {0, 0, 1280, 960}},      // exact, twice
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {800, 1000, {0, 200, 800, 600}},     // tall: bars above and below
      {1001, 751, {0, 0, 1001, 750}},      // odd: the spare row goes below
      {1003, 750, {1, 0, 1000, 750}},      // odd: bars of 1 and 2 columns
      {3, 2, {0, 0, 2, 2}},                // tiny but never empty
      {0, 480, {0, 0, 0, 0}},              // minimised
  };
  for (const Case& c : cases) {
    EXPECT_EQ(letterbox(c.w, c.h), c.box) << c.w << " x " << c.h;
  }
}

TEST(Letterbox, WindowCornersAndBarsClampToThePageEdges) {
  // 1920 x 1080: page in x 240..1679, bars left and right.
  Box box = letterbox(1920, 1080);
  struct Case {
    int wx, wy;
    Point page;
  } cases[] = {
      {240, 0, {0, 0}},                                    // top-left of the page
      {1679, 1079, {639, 349}},                            // bottom-right of the page
      {0, 540, {0, 175}},                                  // left bar: the nearest page column
      {239, 10, {0, 3}},        {1700, 1079, {639, 349}},  // right bar
      {1919, 0, {639, 0}},      {-5, -5, {0, 0}},          // a grab dragged outside the window
      {5000, 5000, {639, 349}}, {960, 540, {320, 175}},    // the middle
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window_to_page(c.wx, c.wy, box, 1.0, 1.0, 640, 350), c.page) << c.wx << "," << c.wy;
  }
}

TEST(Letterbox, HighDpiWindowUnitsAreScaledToTheDrawable) {
  // A 960 x 540 window drawn at 1920 x 1080: window units are 2 pixels.
  Box box = letterbox(1920, 1080);
  EXPECT_EQ(window_to_page(120, 0, box, 2.0, 2.0, 640, 350), (Point{0, 0}));
  EXPECT_EQ(window_to_page(839, 539, box, 2.0, 2.0, 640, 350), (Point{639, 349}));
  EXPECT_EQ(window_to_page(480, 270, box, 2.0, 2.0, 640, 350), (Point{320, 175}));
  // Mistaking window units for pixels would put this in the left bar.
  EXPECT_EQ(window_to_page(200, 100, box, 2.0, 2.0, 640, 350), (Point{71, 65}));
  EXPECT_EQ(page_to_window(639, 349, box, 2.0, 2.0, 640, 350), (Point{839, 539}));
}

TEST(Letterbox, PageToWindowLandsBackOnTheSamePixel) {
  // The desktop pointer is moved where the game put its own; the motion it
  // reports must bring the game's pointer to the same pixel.
  struct Case {
    int out_w, out_h;
    double scale;
  } cases[] = {{640, 480, 1.0}, {1280, 960, 1.0}, {1920, 1080, 1.0}, {1001, 751, 1.0}, {2560, 1600, 2.0}};
  for (const Case& c : cases) {
    Box box = letterbox(c.out_w, c.out_h);
    for (int y = 0; y < 350; y += 7)
      for (int x = 0; x < 640; x += 13) {
        Point w = page_to_window(x, y, box, c.scale, c.scale, 640, 350);
        ASSERT_EQ(window_to_page(w.x, w.y, box, c.scale, c.scale, 640, 350), (Point{x, y}))
            << c.out_w << " x " << c.out_h << " page " << x << "," << y;
      }
  }
}

TEST(Letterbox, FirstWindowIsTheLargestWholeMultipleThatFits) {
  EXPECT_EQ(window_multiple(1920, 1040), 2);  // 1280 x 960 (a taskbar takes 40)
  EXPECT_EQ(window_multiple(2560, 1440), 3);  // 1920 x 1440 exactly
  EXPECT_EQ(window_multiple(2560, 1439), 2);
  EXPECT_EQ(window_multiple(3840, 2160), 4);
  EXPECT_EQ(window_multiple(800, 600), 1);
  EXPECT_EQ(window_multiple(600, 400), 1);  // smaller than the page: still 640 x 480
}

TEST(Letterbox, WholeFactorReachesTheBoxWithinTheTextureLimit) {
  EXPECT_EQ(whole_factor(640, 640, 8192), 1);
  EXPECT_EQ(whole_factor(1280, 640, 8192), 2);   // exact: no smoothing left to do
  EXPECT_EQ(whole_factor(1440, 640, 8192), 3);   // then shrunk a little
  EXPECT_EQ(whole_factor(1080, 350, 8192), 4);   // 1400 rows shrunk to 1080
  EXPECT_EQ(whole_factor(300, 640, 8192), 1);    // smaller than the page
  EXPECT_EQ(whole_factor(10000, 640, 4096), 6);  // 3840 <= 4096
  EXPECT_EQ(whole_factor(1280, 640, 0), 2);      // limit unknown
}

// A change to some page pixels must be redrawn wherever the smoothing lets
// it show: every box pixel whose two nearest enlarged pixels come from a
// changed page pixel lies within reach, yet reach stays near the change.
TEST(Letterbox, ReachCoversEveryBoxPixelAChangeShowsIn) {
  struct Case {
    int src, scaled, box;
  } cases[] = {
      {350, 1050, 960},                    // 1280 x 960: rows enlarged 3 times, shrunk
      {640, 1280, 960},                    // columns of a 960 x 720 box
      {640, 1280, 1280},                   // exact: no smoothing
      {350, 700, 517},                     // an odd window
      {640, 1280, 689},  {400, 800, 517},  // the text screen
      {350, 350, 1080},                    // no whole factor allowed: smoothing enlarges
      {640, 640, 123},                     // smaller than the page
  };
  for (const Case& c : cases) {
    int k = c.scaled / c.src;
    for (int first = 0; first < c.src; first += 13)
      for (int count : {1, 2, 9}) {
        if (first + count > c.src) continue;
        Span s = reach(first, count, c.src, c.scaled, c.box);
        ASSERT_LE(s.hi - s.lo, (count * c.box + c.src - 1) / c.src + 6) << c.src << " " << first;
        for (int o = 0; o < c.box; o++) {
          double v = (o + 0.5) * c.scaled / c.box - 0.5;
          int t0 = std::clamp((int)std::floor(v), 0, c.scaled - 1);
          int t1 = std::clamp((int)std::floor(v) + 1, 0, c.scaled - 1);
          bool shows = (t0 / k >= first && t0 / k < first + count) || (t1 / k >= first && t1 / k < first + count);
          if (!shows) continue;
          ASSERT_TRUE(o >= s.lo && o < s.hi) << c.src << "->" << c.scaled << "->" << c.box << ": page " << first << "+"
                                             << count << " box " << o << " outside [" << s.lo << "," << s.hi << ")";
        }
      }
  }
}

TEST(Letterbox, ReachOfARectangleIsPlacedInTheBox) {
  Box box = letterbox(1920, 1080);  // x 240..1679
  Box r = reach_in_box(Box{0, 0, 640, 350}, 640, 350, 1280 * 2, 350 * 4, box);
  EXPECT_EQ(r, box);  // the whole page reaches the whole box, never the bars
  Box clock = reach_in_box(Box{185, 325, 6, 7}, 640, 350, 2560, 1400, box);
  EXPECT_GE(clock.x, box.x + 185 * 1440 / 640 - 3);
  EXPECT_LE(clock.x + clock.w, box.x + 191 * 1440 / 640 + 4);
  EXPECT_EQ(reach_in_box(Box{}, 640, 350, 1280, 1050, box).w, 0);
}

}  // namespace letterbox_test
}  // namespace qv::frame
