// The farewell text screen left standing when the program ends.
#include <gtest/gtest.h>

#include <string>

#include "frame/frame.h"
#include "platform/screen/screen.h"

namespace qv {
namespace {

std::string Row(int row) {  // 1-based
  return std::string((const char*)screen::text_chars[row - 1], screen::TEXT_COLS);
}

TEST(Farewell, FramedBlueScreenWithBlinkingThanks) {
  Quit_game();
  ASSERT_EQ(screen::mode, screen::Mode::Text);

  EXPECT_EQ((uint8_t)Row(1)[0], 201);
  EXPECT_EQ((uint8_t)Row(1)[79], 187);
  EXPECT_EQ((uint8_t)Row(17)[0], 200);
  EXPECT_EQ((uint8_t)Row(17)[79], 188);
  for (int c = 1; c < 79; c++) {
    EXPECT_EQ((uint8_t)Row(1)[c], 205) << c;
    EXPECT_EQ((uint8_t)Row(17)[c], 205) << c;
  }
  for (int r = 2; r <= 16; r++) {
    EXPECT_EQ((uint8_t)Row(r)[0], 186) << r;
    EXPECT_EQ((uint8_t)Row(r)[79], 186) << r;
  }
  EXPECT_EQ(Row(3).substr(8, 30), "Thanks for playing Quorvane I.");
  EXPECT_EQ(Row(16).substr(49, 7), "THANKS!");

  // White on blue over the whole frame; the blink bit only on "THANKS!".
  for (int r = 1; r <= 17; r++)
    for (int c = 1; c <= 80; c++) {
      uint8_t attr = screen::text_attrs[r - 1][c - 1];
      bool thanks = r == 16 && c >= 50 && c < 57;
      EXPECT_EQ(attr, thanks ? 0x9F : 0x1F) << "row " << r << " col " << c;
    }
  // Below the frame the screen is as the mode change left it.
  EXPECT_EQ(Row(18), std::string(80, ' '));
  EXPECT_EQ(screen::text_attrs[17][0], 0x07);

  EXPECT_EQ(screen::cursor_col, 1);
  EXPECT_EQ(screen::cursor_row, 17);
}

}  // namespace
}  // namespace qv
