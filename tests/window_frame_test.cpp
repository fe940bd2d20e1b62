// What the window shows for a page: colours through the palette, and the
// game's pointer over the picture but never in the page it reads back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/frame/frame_compose.h"
#include "platform/screen/screen.h"

namespace qv::frame {
namespace window_frame_test {

class WindowFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::mode = screen::Mode::Graphics;
    std::memset(screen::pixels, 0, sizeof screen::pixels);
    screen::reset_palette();
    screen::pointer_shown = false;
  }
  void TearDown() override { screen::pointer_shown = false; }
  uint32_t at(int x, int y) const { return frame->px[y * frame->w + x]; }
  std::unique_ptr<Frame> frame = std::make_unique<Frame>();
};

TEST_F(WindowFrame, PageColoursGoThroughThePalette) {
  screen::pixels[10][20] = 4;
  screen::palette[0] = 1;  // the game's blue background
  compose_frame(*frame, true);
  ASSERT_EQ(frame->w, 640);
  ASSERT_EQ(frame->h, 350);
  EXPECT_EQ(at(20, 10), 0xFFAA0000u);  // default red
  EXPECT_EQ(at(0, 0), 0xFF0000AAu);    // index 0 remapped to blue
  EXPECT_EQ(at(639, 349), 0xFF0000AAu);
}

TEST_F(WindowFrame, PointerIsDrawnOverThePageOnlyWhileShown) {
  screen::pointer_x = 100;
  screen::pointer_y = 50;
  compose_frame(*frame, true);
  EXPECT_EQ(at(100, 50), 0xFF000000u);  // black page, no pointer: index 0 is black by default

  screen::palette[0] = 1;
  screen::pointer_shown = true;
  compose_frame(*frame, true);
  EXPECT_EQ(at(100, 50), 0xFF000000u);  // the tip is the black edge
  EXPECT_EQ(at(101, 55), 0xFFFFFFFFu);  // white body below the tip
  EXPECT_EQ(at(99, 55), 0xFF0000AAu);   // left of the tip: the page
  EXPECT_EQ(at(130, 50), 0xFF0000AAu);
  for (int y = 50; y < 70; y++)
    for (int x = 100; x < 115; x++) ASSERT_EQ(screen::pixels[y][x], 0) << x << "," << y;
}

TEST_F(WindowFrame, PointerAtTheCornerIsClippedNotWrapped) {
  screen::pointer_shown = true;
  screen::pointer_x = 639;
  screen::pointer_y = 349;
  screen::palette[0] = 1;
  compose_frame(*frame, true);
  EXPECT_EQ(at(639, 349), 0xFF000000u);
  EXPECT_EQ(at(0, 0), 0xFF0000AAu);  // nothing spilled onto the next row or the top
}

// The window redraws the pointer's area when it moves: all of the arrow
// lies in it, or a trail of its edge is left behind.
TEST_F(WindowFrame, PointerAreaHoldsTheWholeArrow) {
  screen::palette[0] = 1;
  compose_frame(*frame, true);
  auto page = std::make_unique<Frame>(*frame);
  screen::pointer_shown = true;
  screen::pointer_x = 200;
  screen::pointer_y = 100;
  compose_frame(*frame, true);
  Box area = pointer_area(200, 100);
  int arrow = 0;
  for (int y = 0; y < frame->h; y++)
    for (int x = 0; x < frame->w; x++) {
      if (frame->px[y * frame->w + x] == page->px[y * frame->w + x]) continue;
      arrow++;
      EXPECT_TRUE(x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h) << x << "," << y;
    }
  EXPECT_GT(arrow, 50);
  // And compose_page_area over it brings the page back.
  compose_page_area(*frame, area);
  EXPECT_EQ(std::memcmp(frame->px, page->px, sizeof frame->px), 0);
}

TEST_F(WindowFrame, TextScreenIsTallerAndHasNoPointer) {
  screen::mode = screen::Mode::Text;
  screen::pointer_shown = true;
  screen::pointer_x = 0;
  screen::pointer_y = 0;
  compose_frame(*frame, true);
  EXPECT_EQ(frame->w, 640);
  EXPECT_EQ(frame->h, 400);
  EXPECT_NE(at(1, 5), 0xFFFFFFFFu);
  screen::mode = screen::Mode::Graphics;
}

TEST(WindowBlink, FlipsAbout267MillisecondsApart) {
  EXPECT_TRUE(blink_visible(0));
  EXPECT_TRUE(blink_visible(266));
  EXPECT_FALSE(blink_visible(267));
  EXPECT_FALSE(blink_visible(533));
  EXPECT_TRUE(blink_visible(534));
}

}  // namespace window_frame_test
}  // namespace qv::frame
