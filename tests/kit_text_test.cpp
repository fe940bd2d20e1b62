// Text on the graphics page: where justified text lands, the 8x8 glyph
// rules the puzzles probe, the stroked title font's size, exact recolouring.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>

#include "platform/kit/draw_state.h"
#include "platform/kit/font8x8.h"
#include "platform/kit/graphics.h"
#include "platform/screen/screen.h"
#include "support/kit_extras.h"
#include "support/page_probe.h"

namespace qv {
namespace kit_text_test {

// Both corners are inclusive, so a width is right - left + 1. Tests must allow for the empty case
// themselves: an empty box passes any check of the form "left >= a" or "right <= b".
struct Box {
  int left, top, right, bottom;  // ink extent, edges included; left > right when empty
};

Box ink_extent(int colour_not) {
  // The inverted extremes let the first inked pixel set all four edges at once. If no pixel
  // differs from colour_not, they are returned unchanged.
  Box b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = 0; y < screen::HEIGHT; y++)
    for (int x = 0; x < screen::WIDTH; x++)
      if (screen::pixels[y][x] != colour_not) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

class KitText : public ::testing::Test {
 protected:
  // The page and drawing state are globals that outlive a test, so every test starts from a
  // cleared page, colour 15 and the bitmap font at size 1. Tests that count 15s or call
  // ink_extent(0) depend on this.
  void SetUp() override {
    screen::mode = screen::Mode::Graphics;
    kit::reset_draw_state();
    cleardevice();
    setcolor(15);
    settextstyle(FONT_BITMAP, TEXT_HORIZONTAL, 1);
  }
  // memset stores c in each byte, which gives colour c only while a page pixel is one byte wide.
  static void fill_page(int c) { std::memset(screen::pixels, c, sizeof screen::pixels); }
};

// Left/top text at (left, top) puts glyph pixel (c, r) of character i at
// (left + 8i + c, top + r), and nothing else.
TEST_F(KitText, LeftTopTextIsTheGlyphBitsAtTheAnchor) {
  settextjustify(JUSTIFY_LEFT, JUSTIFY_TOP);
  outtextxy(100, 40, "A5\xC9");
  // Held as unsigned char so that 0xC9 indexes glyph 201; a plain char may be signed and would
  // make it negative.
  const unsigned char text[] = {'A', '5', 0xC9};
  for (int i = 0; i < 3; i++)
    for (int r = 0; r < 8; r++)
      for (int c = 0; c < 8; c++)
        ASSERT_EQ(screen::pixels[40 + r][100 + 8 * i + c], kit::font8x8_pixel(text[i], c, r) ? 15 : 0)
            << "char " << i << " col " << c << " row " << r;
  // Three 8-pixel cells starting at 100 end at column 123. Equal counts for that box and the whole
  // page prove that no ink fell outside it.
  EXPECT_EQ(qvtest::count_colour(0, 0, 639, 349, 15), qvtest::count_colour(100, 40, 123, 47, 15));
}

// Every justification lands the text box where the rules put it; the
// reference is the same text drawn left/top at the expected corner.
TEST_F(KitText, JustificationPlacesTheTextBox) {
  // As the rows show, h is 0 left, 1 centre, 2 right and v is 0 bottom, 1 centre, 2 top. The right
  // anchor is one past the last column, but the bottom anchor is the last row itself: "7" at size
  // 3 is 24 square, so (60, 80) gives left 60 - 24 = 36 and top 80 - 23 = 57.
  struct Case {
    const char* text;
    int font, size, h, v, x, y;
    int left, top;  // expected box corner
  } cases[] = {
      {"5", 0, 1, 1, 1, 159, 91, 155, 87},    // a hex label: columns x+15..x+22, rows y-3..y+4
      {"5", 0, 1, 2, 0, 206, 170, 198, 163},  // right/bottom: last column 205, bottom row 170
      {"12", 0, 1, 1, 1, 100, 100, 92, 96},
      {"Dizu 9", 0, 1, 1, 1, 140, 305, 116, 301},
      {"abc", 0, 1, 2, 2, 300, 50, 276, 50},
      {"Hi", 0, 1, 0, 0, 10, 20, 10, 13},
      {"Version 1.1", 0, 1, 0, 0, 50, 320, 50, 313},
      {"7", 0, 2, 1, 1, 50, 50, 42, 42},  // size 2: 16 x 16
      {"7", 0, 3, 2, 0, 60, 80, 36, 57},  // size 3: 24 x 24
  };
  for (const Case& k : cases) {
    // Set outside both lambdas so the two drawings share font and size and differ only in
    // justification and anchor.
    settextstyle(k.font, TEXT_HORIZONTAL, k.size);
    qvtest::Pixels got = qvtest::drawn_alone(0, 0, 639, 349, [&] {
      settextjustify(k.h, k.v);
      outtextxy(k.x, k.y, k.text);
    });
    qvtest::Pixels want = qvtest::drawn_alone(0, 0, 639, 349, [&] {
      settextjustify(JUSTIFY_LEFT, JUSTIFY_TOP);
      outtextxy(k.left, k.top, k.text);
    });
    EXPECT_TRUE(got == want) << '"' << k.text << "\" justified " << k.h << "," << k.v << " at " << k.x << "," << k.y;
  }
}

TEST_F(KitText, TriplexCentringUsesIntegerHalvesOfTheTextBox) {
  settextstyle(FONT_TRIPLEX, TEXT_HORIZONTAL, 4);
  const char* s = "Setting up";
  const int w = textwidth(s), h = textheight(s);
  // With zero width there would be no horizontal offset left to test, so the comparisons below
  // would mean little.
  ASSERT_GT(w, 0);
  qvtest::Pixels centred = qvtest::drawn_alone(0, 0, 639, 349, [&] {
    settextjustify(JUSTIFY_CENTRE, 1);
    outtextxy(321, 101, s);
  });
  qvtest::Pixels right_bottom = qvtest::drawn_alone(0, 0, 639, 349, [&] {
    settextjustify(JUSTIFY_RIGHT, JUSTIFY_BOTTOM);
    // Starts from the centred corner and adds the full size back, because w / 2 drops the odd
    // pixel. For w = 101 the left edge is 321 - 50 = 271 and the right anchor 372, not 371. The
    // extra - 1 is there because a bottom anchor names the last row.
    outtextxy(321 - w / 2 + w, 101 - h / 2 + h - 1, s);
  });
  qvtest::Pixels left_top = qvtest::drawn_alone(0, 0, 639, 349, [&] {
    settextjustify(JUSTIFY_LEFT, JUSTIFY_TOP);
    outtextxy(321 - w / 2, 101 - h / 2, s);
  });
  EXPECT_TRUE(centred == left_top);
  EXPECT_TRUE(right_bottom == left_top);
}

// The best-times board draws m:ss as four right-justified parts.
TEST_F(KitText, RightJustifiedTimePartsReadAsOneTime) {
  settextjustify(JUSTIFY_RIGHT, JUSTIFY_BOTTOM);
  // Each part ends one column before its anchor: "5" fills 198..205, ":" 206..213, "0" 214..221
  // and "7" 222..229. The cells don't overlap, so the drawing order doesn't matter.
  outtextxy(206, 170, "5");
  outtextxy(230, 170, "7");
  outtextxy(214, 170, ":");
  outtextxy(222, 170, "0");
  qvtest::Pixels parts = qvtest::region(190, 160, 240, 175);
  cleardevice();
  settextjustify(JUSTIFY_LEFT, JUSTIFY_BOTTOM);
  outtextxy(198, 170, "5:07");
  EXPECT_TRUE(parts == qvtest::region(190, 160, 240, 175));
  EXPECT_EQ(qvtest::count_colour(190, 160, 240, 175, 15), qvtest::count_colour(0, 0, 639, 349, 15));
}

// Puzzles read the fill colour just below and beside a centred digit.
TEST_F(KitText, DigitsLeaveTheBottomRowAndEdgeColumnsToTheFill) {
  settextjustify(JUSTIFY_CENTRE, 1);
  setcolor(8);
  for (char d = '0'; d <= '9'; d++) {
    fill_page(15);
    const int ax = 140, ay = 90;  // a hex anchor; its label point is (ax + 19, ay + 1)
    const char s[2] = {d, 0};
    outtextxy(ax + 19, ay + 1, s);
    // The label point is (159, 91), so the 8x8 box covers columns 155..162 and rows 87..94. Row ay
    // + 4 = 94 is the glyph's last row and must still show the fill.
    EXPECT_EQ(getpixel(ax + 19, ay + 4), 15u) << d;
    Box b = ink_extent(15);
    // These limits leave out the box's first and last columns, 155 and 162, as well as its bottom
    // row.
    EXPECT_GE(b.left, ax + 16) << d;
    EXPECT_LE(b.right, ax + 21) << d;
    EXPECT_GE(b.top, ay - 3) << d;
    EXPECT_LE(b.bottom, ay + 3) << d;
    // A blank digit would pass every extent check above, since its box is empty; this count is
    // what catches it.
    EXPECT_GT(qvtest::count_colour(0, 0, 639, 349, 8), 6) << d;
  }
  for (int ch = 'A'; ch <= 'z'; ch++) {
    // Skips the punctuation that sits between 'Z' and 'a'. For letters, a blank last column keeps
    // neighbours in adjacent 8-pixel cells from touching.
    if (ch > 'Z' && ch < 'a') continue;
    for (int r = 0; r < 8; r++) EXPECT_FALSE(kit::font8x8_pixel((uint8_t)ch, 7, r)) << (char)ch << " row " << r;
  }
}

TEST_F(KitText, DownArrowAndPrintableGlyphsExist) {
  // Code 25 points down: narrow shaft on top, the widest row in the lower half.
  int widest_row = -1, widest = 0, top_row = -1;
  for (int r = 0; r < 8; r++) {
    int n = 0;
    for (int c = 0; c < 8; c++) n += kit::font8x8_pixel(25, c, r);
    if (n && top_row < 0) top_row = r;
    // The strict comparison keeps the topmost of equally wide rows, so a row in the upper half
    // that ties for widest also fails the check below.
    if (n > widest) widest = n, widest_row = r;
  }
  EXPECT_GE(widest_row, 4);
  EXPECT_GE(widest, 5);
  int top_width = 0;
  for (int c = 0; c < 8; c++) top_width += kit::font8x8_pixel(25, c, top_row);
  EXPECT_LE(top_width, 2);

  std::set<kit::Glyph8x8> seen;
  for (int ch = 33; ch <= 126; ch++) {
    EXPECT_NE(kit::font8x8[ch], kit::Glyph8x8{}) << "blank glyph for " << ch;
    seen.insert(kit::font8x8[ch]);
  }
  EXPECT_EQ(seen.size(), 94u) << "two printable characters share a glyph";
  EXPECT_EQ(kit::font8x8[' '], kit::Glyph8x8{});
}

// Box lines meet the cell edges at the same columns and rows as the plain
// lines, so frames built of them join without gaps.
TEST_F(KitText, BoxDrawingArmsReachTheCellEdges) {
  // The values double as indices into the vertical and horizontal patterns below, so their order
  // matters; NO selects 0, an edge with no ink at all.
  enum { NO, SINGLE, DOUBLE };
  struct Case {
    int code, up, down, left, right;
  } cases[] = {
      {201, NO, DOUBLE, NO, DOUBLE},         {187, NO, DOUBLE, DOUBLE, NO},
      {200, DOUBLE, NO, NO, DOUBLE},         {188, DOUBLE, NO, DOUBLE, NO},
      {205, NO, NO, DOUBLE, DOUBLE},         {186, DOUBLE, DOUBLE, NO, NO},
      {206, DOUBLE, DOUBLE, DOUBLE, DOUBLE}, {197, SINGLE, SINGLE, SINGLE, SINGLE},
      {216, SINGLE, SINGLE, DOUBLE, DOUBLE}, {199, DOUBLE, DOUBLE, NO, SINGLE},
      {218, NO, SINGLE, NO, SINGLE},         {213, NO, SINGLE, NO, DOUBLE},
  };
  auto row_bits = [](int code, int row) { return kit::font8x8[code][row]; };
  // Packs a column into a byte with row 0 in the highest bit, so a whole edge can be compared as
  // one number.
  auto col_bits = [](int code, int col) {
    int bits = 0;
    for (int r = 0; r < 8; r++) bits = bits << 1 | kit::font8x8_pixel((uint8_t)code, col, r);
    return bits;
  };
  // The reference patterns come from the font's own plain lines, so the lines may move within the
  // cell as long as every joining glyph moves with them.
  const int vertical[3] = {0, row_bits(179, 0), row_bits(186, 0)};  // the pattern a vertical arm leaves on an edge row
  const int horizontal[3] = {0, col_bits(196, 0), col_bits(205, 0)};
  ASSERT_NE(vertical[1], 0);
  ASSERT_NE(vertical[2], 0);
  // If single and double lines left the same pattern, the table could not tell one kind of arm
  // from the other.
  ASSERT_NE(vertical[1], vertical[2]);
  ASSERT_NE(horizontal[1], horizontal[2]);
  for (const Case& k : cases) {
    // For code 201, up is NO, so row 0 must be blank, while down is DOUBLE, so row 7 must equal
    // the edge row of 186.
    EXPECT_EQ(row_bits(k.code, 0), vertical[k.up]) << k.code << " top edge";
    EXPECT_EQ(row_bits(k.code, 7), vertical[k.down]) << k.code << " bottom edge";
    EXPECT_EQ(col_bits(k.code, 0), horizontal[k.left]) << k.code << " left edge";
    EXPECT_EQ(col_bits(k.code, 7), horizontal[k.right]) << k.code << " right edge";
  }
}

TEST_F(KitText, RedrawingInAnotherColourRecoloursExactlyTheTextPixels) {
  for (int font : {FONT_BITMAP, FONT_TRIPLEX}) {
    // The background is 3 rather than 0 because the second pass draws in 0, and its count must
    // include text pixels only.
    fill_page(3);
    settextstyle(font, TEXT_HORIZONTAL, font == FONT_TRIPLEX ? 4 : 1);
    settextjustify(JUSTIFY_CENTRE, 1);
    setcolor(8);
    outtextxy(320, 150, "Ab 9\x19");
    const int inked = qvtest::count_colour(0, 0, 639, 349, 8);
    EXPECT_GT(inked, 20) << font;
    // The two colours must add up to the whole page, which rules out a third colour as well as a
    // missing pixel.
    EXPECT_EQ(inked + qvtest::count_colour(0, 0, 639, 349, 3), 640 * 350) << "background touched, font " << font;
    setcolor(0);
    outtextxy(320, 150, "Ab 9\x19");
    EXPECT_EQ(qvtest::count_colour(0, 0, 639, 349, 0), inked) << font;
    EXPECT_EQ(qvtest::count_colour(0, 0, 639, 349, 8), 0) << font;
  }
}

// The menu title: triplex size 6 centred at (320, 30) stands in y 5..55.
TEST_F(KitText, TriplexTitleAndHeadingSizes) {
  settextstyle(FONT_TRIPLEX, TEXT_HORIZONTAL, 6);
  settextjustify(JUSTIFY_CENTRE, 1);
  outtextxy(320, 30, "Quorvane");
  Box t = ink_extent(0);
  EXPECT_NEAR(t.top, 5, 3);
  EXPECT_NEAR(t.bottom, 55, 3);
  EXPECT_GT(t.left, 40);
  EXPECT_LT(t.right, 600);
  EXPECT_NEAR((t.left + t.right) / 2, 320, 4);

  struct Case {
    int size, tall;
  } heights[] = {{3, 22}, {4, 30}};
  // The centred justification set above still applies here. Height is measured on the ink, not
  // taken from textheight.
  for (const Case& k : heights) {
    cleardevice();
    settextstyle(FONT_TRIPLEX, TEXT_HORIZONTAL, k.size);
    outtextxy(320, 100, "Setting up Maze...");
    Box b = ink_extent(0);
    EXPECT_NEAR(b.bottom - b.top + 1, k.tall, 3) << "size " << k.size;
    EXPECT_GE(b.left, 0);
    EXPECT_LE(b.right, 639);
  }
}

TEST_F(KitText, EveryTriplexSizeDrawsInsideItsTextBox) {
  settextjustify(JUSTIFY_LEFT, JUSTIFY_TOP);
  int last_height = 0;
  for (int size = 1; size <= 10; size++) {
    cleardevice();
    settextstyle(FONT_TRIPLEX, TEXT_HORIZONTAL, size);
    // "Hg" pairs a tall capital with a descender, so the ink tests both the top and the bottom of
    // the box.
    const int w = textwidth("Hg"), h = textheight("Hg");
    EXPECT_GT(h, last_height) << size;
    last_height = h;
    outtextxy(20, 10, "Hg");
    Box b = ink_extent(0);
    // Stops here on an empty box, which would otherwise satisfy all four bounds below.
    ASSERT_LE(b.left, b.right) << "nothing drawn at size " << size;
    EXPECT_GE(b.left, 20) << size;
    EXPECT_LT(b.right, 20 + w) << size;
    EXPECT_GE(b.top, 10) << size;
    EXPECT_LT(b.bottom, 10 + h) << size;
  }
}

TEST_F(KitText, HighCodesAreGlyphsNotNegativeIndices) {
  settextjustify(JUSTIFY_LEFT, JUSTIFY_TOP);
  EXPECT_EQ(textwidth("\xC9\xCD\xBB"), 24);
  outtextxy(0, 0, "\xFF\xC9");
  for (int r = 0; r < 8; r++)
    for (int c = 0; c < 8; c++) {
      EXPECT_EQ(screen::pixels[r][c], kit::font8x8_pixel(255, c, r) ? 15 : 0);
      EXPECT_EQ(screen::pixels[r][8 + c], kit::font8x8_pixel(201, c, r) ? 15 : 0);
    }
  settextstyle(FONT_TRIPLEX, TEXT_HORIZONTAL, 3);
  EXPECT_GT(textwidth("\xE9"), 0);  // a code with no stroked glyph spaces like a blank
  // Nothing is asserted about the pixels; the call only has to return for codes above 127 in the
  // stroked font.
  outtextxy(100, 100, "\xE9\x80");
}

TEST_F(KitText, BadArgumentsAreRefusedSafely) {
  settextstyle(FONT_TRIPLEX, TEXT_HORIZONTAL, 4);
  // Discards any result left by earlier calls, so the next read reports the bad font alone.
  graphresult();
  settextstyle(7, TEXT_HORIZONTAL, 2);  // no such font: the old one stays
  EXPECT_EQ(graphresult(), KIT_BAD_FONT);
  EXPECT_EQ(kit::text_font, FONT_TRIPLEX);

  // Out-of-range sizes are clamped, not refused: 0 acts as 1 and gives 8 rows, 99 acts as 10 and
  // gives 80.
  settextstyle(FONT_BITMAP, TEXT_HORIZONTAL, 0);
  EXPECT_EQ(textheight("x"), 8);
  settextstyle(FONT_BITMAP, TEXT_HORIZONTAL, 99);
  EXPECT_EQ(textheight("x"), 80);
  settextstyle(FONT_BITMAP, TEXT_HORIZONTAL, 1);

  settextjustify(JUSTIFY_CENTRE, 1);
  // Both arguments are out of range, and the pair set just before must survive unchanged.
  settextjustify(5, -1);
  EXPECT_EQ(graphresult(), KIT_FAILED);
  EXPECT_EQ(kit::text_hjust, JUSTIFY_CENTRE);
  EXPECT_EQ(kit::text_vjust, 1);

  EXPECT_EQ(textwidth(nullptr), 0);
  outtextxy(10, 10, nullptr);
  // Centring shifts the anchor by half the text size, so these extremes would overflow plain int
  // arithmetic. The calls have no expectation of their own; they pass by returning.
  for (int x : {INT_MIN, -5000, 5000, INT_MAX})
    for (int y : {INT_MIN, 5000, INT_MAX}) outtextxy(x, y, "Clipped away");
  std::string long_text(100000, 'W');
  settextstyle(FONT_TRIPLEX, TEXT_HORIZONTAL, 10);
  outtextxy(INT_MAX, 0, long_text.c_str());
  outtextxy(0, 20, long_text.c_str());
  settextstyle(FONT_BITMAP, TEXT_HORIZONTAL, 10);
  settextjustify(JUSTIFY_RIGHT, JUSTIFY_TOP);
  // At size 10 the string is 100000 * 80 = 8,000,000 pixels wide, and right justification
  // subtracts that from INT_MIN.
  outtextxy(INT_MIN, 0, long_text.c_str());
  // Text cut by the page edge keeps the part on the page.
  cleardevice();
  settextstyle(FONT_BITMAP, TEXT_HORIZONTAL, 1);
  settextjustify(JUSTIFY_LEFT, JUSTIFY_TOP);
  // Only the first H's top-left 4x4 pixels fit, at columns 636..639 and rows 346..349; the second
  // H would start at column 644, off the page.
  outtextxy(636, 346, "HH");
  EXPECT_GT(qvtest::count_colour(636, 346, 639, 349, 15), 0);
}

}  // namespace kit_text_test
}  // namespace qv
