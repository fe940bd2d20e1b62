// Console output: the 80 x 25 text screen (attributes, wrapping, scrolling),
// console text in the 8 x 14 cells of the graphics page, and the text
// screen rendered as a picture with its blinking characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/console/console.h"
#include "platform/kit/draw_state.h"
#include "platform/kit/font8x8.h"
#include "platform/kit/graphics.h"
#include "platform/screen/screen.h"
#include "support/kit_extras.h"
#include "support/page_probe.h"

namespace qv {
namespace console_test {

std::string Row(int row) {  // 1-based
  return std::string(reinterpret_cast<const char*>(screen::text_chars[row - 1]), screen::TEXT_COLS);
}
uint8_t Attr(int col, int row) { return screen::text_attrs[row - 1][col - 1]; }

class TextScreen : public ::testing::Test {
 protected:
  void SetUp() override { textmode(TEXT_C80); }
};

TEST_F(TextScreen, TextModeClearsToGreySpacesWithTheCursorHome) {
  gotoxy(40, 10);
  textbackground(4);
  cprintf("dirt");
  textmode(TEXT_C80);
  EXPECT_EQ(screen::mode, screen::Mode::Text);
  for (int r = 1; r <= 25; r++) {
    EXPECT_EQ(Row(r), std::string(80, ' ')) << r;
    for (int c = 1; c <= 80; c++) ASSERT_EQ(Attr(c, r), 0x07) << c << "," << r;
  }
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 1);
  cprintf("x");
  EXPECT_EQ(Attr(1, 1), 0x07) << "the attribute is reset too";
}

TEST_F(TextScreen, ColoursMakeTheAttribute) {
  struct Step {
    bool background;
    int value;
    uint8_t attr;
  } steps[] = {
      {true, 1, 0x17},   {false, 15, 0x1F},   {false, 143, 0x9F},  // white, then blinking white, on blue
      {false, 15, 0x1F}, {false, 2, 0x12},    {true, 9, 0x12},     // background keeps only bits 0..2
      {true, 6, 0x62},   {false, 0x7A, 0x6A},                      // foreground bits 4..6 are not background
  };
  int col = 1;
  for (const Step& s : steps) {
    if (s.background)
      textbackground(s.value);
    else
      textcolor(s.value);
    cprintf("#");
    EXPECT_EQ(Attr(col, 1), s.attr) << "step " << col;
    col++;
  }
}

TEST_F(TextScreen, WritingThe80thColumnWrapsToTheNextRow) {
  gotoxy(75, 3);
  EXPECT_EQ(cprintf("%d%s", 12345, "67890"), 10);
  EXPECT_EQ(Row(3).substr(74), "123456");
  EXPECT_EQ(Row(4).substr(0, 5), "7890 ");
  EXPECT_EQ(wherex(), 5);
  EXPECT_EQ(wherey(), 4);

  // A full 80-character line leaves the cursor at the start of the next row,
  // which is how the farewell frame's lines stack.
  gotoxy(1, 10);
  cprintf("%s", std::string(80, '=').c_str());
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 11);
  EXPECT_EQ(Row(11), std::string(80, ' '));
}

TEST_F(TextScreen, PassingTheLastRowScrollsUpOneRow) {
  for (int r = 1; r <= 25; r++) {
    gotoxy(1, r);
    cprintf("line %d", r);
  }
  textbackground(1);
  gotoxy(75, 25);
  cprintf("abcdefgh");  // six fit on row 25, two go to the new last row
  EXPECT_EQ(Row(1).substr(0, 6), "line 2");
  EXPECT_EQ(Row(24).substr(0, 7), "line 25");
  EXPECT_EQ(Row(24).substr(74), "abcdef");
  EXPECT_EQ(Row(25), "gh" + std::string(78, ' '));
  EXPECT_EQ(Attr(80, 25), 0x17) << "the new row takes the current attribute";
  EXPECT_EQ(Attr(1, 24), 0x07);
  EXPECT_EQ(wherex(), 3);
  EXPECT_EQ(wherey(), 25);

  cprintf("\n");  // a line feed on the last row scrolls as well, the column stays
  EXPECT_EQ(Row(24).substr(0, 2), "gh");
  EXPECT_EQ(wherex(), 3);
  EXPECT_EQ(wherey(), 25);
}

TEST_F(TextScreen, ControlCharacters) {
  gotoxy(5, 5);
  cprintf("ab\rc\a");
  EXPECT_EQ(Row(5).substr(0, 6), "c   ab");
  EXPECT_EQ(wherex(), 2);

  gotoxy(10, 7);
  cprintf("a\nb");  // console output: line feed only
  EXPECT_EQ(Row(8)[10], 'b');
  gotoxy(10, 12);
  printf("a\nb");  // printf: a new line starts at column 1
  EXPECT_EQ(Row(13)[0], 'b');
  EXPECT_EQ(wherex(), 2);

  gotoxy(1, 15);
  cprintf("%c%c%c", 201, 25, 186);  // high and low codes are characters
  EXPECT_EQ((uint8_t)Row(15)[0], 201);
  EXPECT_EQ((uint8_t)Row(15)[1], 25);
  EXPECT_EQ((uint8_t)Row(15)[2], 186);
}

TEST_F(TextScreen, CursorPlacement) {
  gotoxy(7, 9);
  for (auto [c, r] : {std::pair{0, 5}, {81, 1}, {1, 0}, {1, 26}, {-3, -3}}) gotoxy(c, r);
  EXPECT_EQ(wherex(), 7);
  EXPECT_EQ(wherey(), 9);
  gotoxy(80, 25);
  EXPECT_EQ(wherex(), 80);
  EXPECT_EQ(wherey(), 25);
}

TEST_F(TextScreen, OverlongOutputIsCutNotOverrun) {
  std::string huge(5000, 'q');
  int n = cprintf("%s", huge.c_str());
  EXPECT_GT(n, 500);
  EXPECT_LT(n, 5000);
  EXPECT_GE(wherey(), 1);
  EXPECT_LE(wherey(), 25);
  const char* volatile no_format = nullptr;
  // A format that is not a literal is the point here (Debian's builds make
  // that warning an error).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
  EXPECT_EQ(cprintf(no_format), -1);
#pragma GCC diagnostic pop
}

TEST_F(TextScreen, OutputMarksTheScreenChanged) {
  uint64_t before = screen::serial;
  cprintf("hello");
  EXPECT_GT(screen::serial, before);
}

// ---- console text on the graphics page ----

class PageConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::mode = screen::Mode::Graphics;
    kit::reset_draw_state();
    std::memset(screen::pixels, 5, sizeof screen::pixels);
  }
  // The 8 x 14 cell (col, row) as console text should leave it.
  static void expect_cell(int col, int row, uint8_t ch) {
    const int x0 = (col - 1) * 8, y0 = (row - 1) * 14;
    for (int y = 0; y < 14; y++)
      for (int x = 0; x < 8; x++) {
        const bool ink = y >= 3 && y < 11 && kit::font8x8_pixel(ch, x, y - 3);
        ASSERT_EQ(screen::pixels[y0 + y][x0 + x], ink ? 7 : 0)
            << "cell " << col << "," << row << " '" << ch << "' pixel " << x << "," << y;
      }
  }
};

TEST_F(PageConsole, PrintfFillsWholeCellsOfThe8x14Grid) {
  gotoxy(13, 24);
  printf("Time");
  // "Time" covers x 96..127, y 322..335, each cell glyph on colour 0.
  const char* s = "Time";
  for (int i = 0; i < 4; i++) expect_cell(13 + i, 24, (uint8_t)s[i]);
  EXPECT_EQ(qvtest::count_colour(96, 322, 127, 335, 0) + qvtest::count_colour(96, 322, 127, 335, 7), 32 * 14);
  EXPECT_EQ(qvtest::count_colour(0, 0, 639, 349, 5), 640 * 350 - 32 * 14) << "drew outside its cells";
  EXPECT_EQ(wherex(), 17);
  EXPECT_EQ(wherey(), 24);
  // The text screen is not written on the way.
  EXPECT_NE(Row(24).substr(12, 4), "Time");
}

TEST_F(PageConsole, TheClockOverwritesItsReadingInPlace) {
  gotoxy(20, 24);
  printf("%02d:%02d", 8, 58);
  gotoxy(20, 24);
  printf("%02d:%02d", 10, 7);
  const char* s = "10:07";
  for (int i = 0; i < 5; i++) expect_cell(20 + i, 24, (uint8_t)s[i]);
  // The count panel's "%4d": blanks clear the cells of wider earlier counts.
  gotoxy(20, 23);
  printf("%4d", 123);
  gotoxy(20, 23);
  printf("%4d", 0);
  for (int i = 0; i < 3; i++) expect_cell(20 + i, 23, ' ');
  expect_cell(23, 23, '0');
}

TEST_F(PageConsole, TheGridWrapsWithoutScrolling) {
  gotoxy(79, 24);
  printf("ABC");
  expect_cell(79, 24, 'A');
  expect_cell(80, 24, 'B');
  expect_cell(1, 25, 'C');
  gotoxy(80, 25);
  printf("DE");
  expect_cell(80, 25, 'D');
  expect_cell(1, 25, 'E');
  EXPECT_EQ(wherex(), 2);
  EXPECT_EQ(wherey(), 25);
  cprintf("\nF\r\a");
  expect_cell(2, 25, 'F');
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 25);
  expect_cell(79, 24, 'A');  // nothing moved up
}

// ---- the text screen as a picture ----

TEST(TextRender, CellsAreDoubledGlyphRowsAndBlinkHidesOnlyBlinkingText) {
  textmode(TEXT_C80);
  textbackground(1);
  textcolor(15);
  gotoxy(1, 1);
  cprintf("A");
  textcolor(143);
  cprintf("B");
  textcolor(14);
  textbackground(7);
  gotoxy(79, 25);
  cprintf("\xC9");

  static uint8_t on[400][640], off[400][640];
  screen::render_text_screen(on, true);
  screen::render_text_screen(off, false);

  auto expect_cell = [](uint8_t(*out)[640], int col, int row, uint8_t ch, int fg, int bg, const char* what) {
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 8; x++) {
        const bool ink = kit::font8x8_pixel(ch, x, y / 2);
        ASSERT_EQ(out[(row - 1) * 16 + y][(col - 1) * 8 + x], ink ? fg : bg) << what << " pixel " << x << "," << y;
      }
  };
  expect_cell(on, 1, 1, 'A', 15, 1, "A on");
  expect_cell(off, 1, 1, 'A', 15, 1, "A off");
  expect_cell(on, 2, 1, 'B', 15, 1, "blinking B shown");
  expect_cell(off, 2, 1, ' ', 15, 1, "blinking B hidden");
  expect_cell(on, 79, 25, 0xC9, 14, 7, "corner");
  expect_cell(off, 3, 1, ' ', 7, 0, "untouched cell");
}

}  // namespace console_test
}  // namespace qv
