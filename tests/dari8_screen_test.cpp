// What Dari 8 draws: the "Setting up Maze..." progress screen, the board
// with its panel, title and buttons, the count panel's modes and Hex_clear.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "maze8/board.h"
#include "maze8/maze8.h"
#include "maze8/screen.h"
#include "platform/screen/screen.h"
#include "support/graphics_page_test.h"
#include "support/page_probe.h"
#include "support/scripted_backend.h"
#include "toolkit/buttons.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"

namespace qv {
namespace dari8_screen_test {

// Turns a row and column counted from 0 into the index counted from 1, row by row, that H_VALUE,
// Row and Col take. With 17 columns, hex(0, 0) is 1, hex(4, 7) is 4 * 17 + 8 = 76 and hex(10, 16)
// is 187, the last one.
int16_t hex(int r, int c) { return (int16_t)(r * HEX_COLS + c + 1); }

// Text as the kit draws it alone, in the rectangle around it.
qvtest::Pixels text_alone(int l, int t, int r, int b, int font, int size, int colour, int x, int y, const char* s) {
  return qvtest::drawn_alone(l, t, r, b, [&] {
    // The drawing sets justification, style and colour itself, so the expected picture does not
    // hang on what the code under test left in force.
    settextjustify(1, 1);
    settextstyle(font, 0, size);
    setcolor(colour);
    outtextxy(x, y, s);
  });
}

// Console text at a 1-based column and row, alone.
qvtest::Pixels console_alone(int col, int row, const char* s) {
  // A console cell is 8 pixels wide and 14 high: column 20, row 23 starts at x 152, y 308, and
  // four characters there cover 152..183 by 308..321.
  int l = (col - 1) * 8, t = (row - 1) * 14;
  return qvtest::drawn_alone(l, t, l + 8 * (int)std::strlen(s) - 1, t + 13, [&] {
    gotoxy(col, row);
    printf("%s", s);
  });
}

// Reads the page over the same rectangle console_alone draws in. The two compare equal only if
// chars is the length of the expected text, its leading spaces included.
qvtest::Pixels console_at(int col, int row, int chars) {
  int l = (col - 1) * 8, t = (row - 1) * 14;
  return qvtest::region(l, t, l + 8 * chars - 1, t + 13);
}

class Dari8Screen : public qvtest::GraphicsPageTest {
 protected:
  void SetUp() override {
    GraphicsPageTest::SetUp();
    // Starts from the menu's value, so that finding GAME_DARI8 after Hex_setuper shows the call
    // set it.
    Game = GAME_MENU;
    // A fixed seed, so that whatever draws on rand() repeats from run to run.
    srand(99);
  }
};

TEST_F(Dari8Screen, TheProgressScreenFillsOneSegmentPerStartRow) {
  Hex_setuper();
  EXPECT_EQ(Game, GAME_DARI8);
  EXPECT_EQ(Dump_dari8_phase, DARI8_BUILDING);
  EXPECT_EQ(XOFF, 85);
  EXPECT_EQ(YOFF, 40);
  EXPECT_EQ(num[0], 11);
  EXPECT_EQ(num[1], 17);

  EXPECT_EQ(qvtest::region(100, 80, 540, 120), text_alone(100, 80, 540, 120, 1, 3, 15, 320, 100, "Setting up Maze..."));
  EXPECT_EQ(qvtest::region(200, 130, 440, 150),
            text_alone(200, 130, 440, 150, 0, 1, 15, 320, 140, "Percent Complete:"));
  // The frame in colour 15, ten light-cyan segments tiling 220..420 with
  // colour-0 outlines between them, and the text of ten rows done.
  for (int x = 218; x <= 422; x++) {
    EXPECT_EQ(screen::pixels[159][x], 15) << x;
    EXPECT_EQ(screen::pixels[180][x], 15) << x;
  }
  for (int p = 1; p <= 10; p++) {
    int left = 200 + 20 * p;
    // Segment 1 has its left outline at x 220 and its fill at 221..239 by 162..178, which is 19 *
    // 17 = 323 pixels; segment 10 ends its fill at 419.
    EXPECT_EQ(qvtest::count_colour(left + 1, 162, left + 19, 178, 11), 19 * 17) << "segment " << p;
    EXPECT_EQ(screen::pixels[170][left], 0) << "outline left of segment " << p;
  }
  // The gap of one pixel between the frame at 218 and the first segment at 220 stays background.
  EXPECT_EQ(screen::pixels[170][219], 0);
  EXPECT_EQ(qvtest::region(250, 182, 390, 198), text_alone(250, 182, 390, 198, 0, 1, 15, 320, 190, "% 100"));
  EXPECT_EQ(qvtest::count_colour(0, 200, 639, 349, 15) + qvtest::count_colour(0, 0, 639, 75, 15), 0)
      << "nothing of the board yet";
}

TEST_F(Dari8Screen, EachFinishedRowReplacesTheFigure) {
  // As the set-up leaves things for the exhaustive stage.
  cleardevice();
  settextjustify(1, 1);
  settextstyle(0, 0, 1);
  setcolor(15);
  rectangle(218, 159, 422, 180);
  setfillstyle(1, 11);
  for (int p = 1; p <= 3; p++) {
    Show_progress((int16_t)p);
    std::string text = "% " + std::to_string(10 * p);
    // The whole strip is compared, so remains of the figure before, such as "% 10" under "% 20",
    // would fail here.
    EXPECT_EQ(qvtest::region(250, 182, 390, 198), text_alone(250, 182, 390, 198, 0, 1, 15, 320, 190, text.c_str()))
        << text;
    EXPECT_EQ(qvtest::count_colour(221, 162, 419, 178, 11), 19 * 17 * p) << p << " rows";
  }
  // x 230 lies in the first segment; 290 is the middle of the fourth, which would span 280..300.
  EXPECT_EQ(screen::pixels[170][230], 11);
  EXPECT_EQ(screen::pixels[170][290], 0) << "the fourth segment is not drawn yet";
}

TEST_F(Dari8Screen, OneHexagonSpansItsThirtySevenByTwentyPixelsInTheColoursInForce) {
  cleardevice();
  setfillstyle(1, 11);
  setcolor(4);
  Draw_hex(140, 90);
  // Its six corners, in the outline colour.
  const int corners[6][2] = {{140, 90}, {150, 80}, {167, 80}, {177, 90}, {167, 100}, {150, 100}};
  for (const auto& p : corners) EXPECT_EQ(screen::pixels[p[1]][p[0]], 4) << p[0] << "," << p[1];
  for (int y = 75; y <= 105; y++)
    for (int x = 135; x <= 182; x++) {
      // dy is the distance from the middle row. The outer bounds narrow by a pixel a row on both
      // sides: 140..177 at dy 0, 150..167 at dy 10, which are the corners above.
      int dy = y > 90 ? y - 90 : 90 - y, colour = screen::pixels[y][x];
      bool inside = dy < 9 && x > 141 + dy && x < 176 - dy;  // a pixel clear of the sides
      bool outside = y < 80 || y > 100 || x < 140 + dy || x > 177 - dy;
      if (inside) {
        EXPECT_EQ(colour, 11) << x << "," << y;
      } else if (outside) {
        EXPECT_EQ(colour, 0) << x << "," << y;
      } else {
        // Along the slanted sides and next to the flat edges either colour will do, so the test
        // does not fix which pixels the line drawing picks there.
        EXPECT_TRUE(colour == 4 || colour == 11) << x << "," << y;
      }
    }
}

TEST_F(Dari8Screen, AFreshBoardIsWhiteHexesWithTheirValuesThePanelTitleAndButtons) {
  Hex_screen();
  EXPECT_EQ(Dump_dari8_phase, DARI8_PLAYING);
  EXPECT_EQ(SCORE, 0);
  EXPECT_EQ(Bonus_time_min * 60 + Bonus_time_sec, 0);

  // Room for three characters and the closing zero, so a value of four digits would overrun it.
  char text[4];
  for (int16_t i = 1; i <= HEX_COUNT; i++) {
    int ax = Anchor_x(Col[i]), ay = Anchor_y(Row[i], Col[i]);
    // White where play and Hex_clear read the interior, the outline in 1.
    ASSERT_EQ(screen::pixels[ay][ax + 5], 15) << "hex " << i;
    ASSERT_EQ(screen::pixels[ay + 4][ax + 19], 15) << "hex " << i;
    ASSERT_EQ(screen::pixels[ay - 10][ax + 18], 1) << "top edge of hex " << i;
    ASSERT_EQ(screen::pixels[ay][ax], 1) << "left corner of hex " << i;
    // The value, dark blue, centred on the label point.
    qvtest::Pixels digit = qvtest::drawn_alone(ax + 12, ay - 5, ax + 26, ay + 6, [&] {
      settextjustify(1, 1);
      settextstyle(0, 0, 1);
      setcolor(8);
      outtextxy(ax + 19, ay + 1, itoa(H_VALUE[i], text, 10));
    });
    qvtest::Pixels shown = qvtest::region(ax + 12, ay - 5, ax + 26, ay + 6);
    // The digit drawn alone stands on background, the one on the board on white, so each pixel
    // that is not 8 in the first must be 15 in the second.
    for (size_t k = 0; k < digit.size(); k++) ASSERT_EQ(shown[k], digit[k] == 8 ? 8 : 15) << "digit of hex " << i;
  }
  // The board spans x 85..554, y 25..255.
  EXPECT_EQ(qvtest::count_colour(0, 0, 639, 24, 1), 0);
  EXPECT_EQ(qvtest::count_colour(0, 256, 639, 299, 1), 0);
  EXPECT_GT(qvtest::count_colour(85, 25, 85, 255, 1), 0);
  EXPECT_GT(qvtest::count_colour(554, 25, 554, 255, 1), 0);

  for (int x = 80; x <= 200; x++) EXPECT_EQ(screen::pixels[300][x], 7) << "panel top at " << x;
  EXPECT_EQ(console_at(13, 23, 6), console_alone(13, 23, "Count:"));
  EXPECT_EQ(console_at(13, 24, 6), console_alone(13, 24, "Bonus:"));
  EXPECT_EQ(console_at(20, 23, 4), console_alone(20, 23, "   0"));
  EXPECT_EQ(qvtest::region(100, 282, 180, 298), text_alone(100, 282, 180, 298, 0, 1, 7, 140, 290, "Dari 8"));
  // Walks the button numbers from BTN_CLEAR to BTN_QUIT, so they must stay consecutive for each to
  // be compared.
  for (int16_t n = BTN_CLEAR; n <= BTN_QUIT; n++) {
    int l = Button[n][0], t = Button[n][1], r = Button[n][2], b = Button[n][3];
    EXPECT_EQ(qvtest::region(l, t, r, b), qvtest::drawn_alone(l, t, r, b,
                                                              [&] {
                                                                settextstyle(0, 0, 1);
                                                                Make_Button(n);
                                                              }))
        << "button " << n;
  }
}

TEST_F(Dari8Screen, TheCountPanelAddsSubtractsAndIgnoresOtherModes) {
  Hex_screen();
  struct Step {
    int16_t mode, value;
    int score;
    const char* shown;
  } steps[] = {
      {1, 123, 123, " 123"}, {2, 23, 100, " 100"}, {7, 50, 100, " 100"}, {-1, 50, 100, " 100"},
      {2, 100, 0, "   0"},   {1, 8, 8, "   8"},    {2, 9, -1, "  -1"},
  };
  // The steps build on each other, so their order matters: 123 - 23 = 100, unchanged by modes 7
  // and -1, then 0, 8 and finally -1, since the count may fall below zero.
  for (const Step& s : steps) {
    qvtest::Pixels before = qvtest::whole_page();
    Show_score(s.mode, s.value);
    EXPECT_EQ(SCORE, s.score) << "mode " << s.mode;
    EXPECT_EQ(console_at(20, 23, 4), console_alone(20, 23, s.shown)) << "mode " << s.mode;
    if (s.mode != 1 && s.mode != 2) {
      EXPECT_EQ(qvtest::whole_page(), before) << "mode " << s.mode << " draws nothing";
    }
  }
  // Mode 0 draws the panel again and resets count and clock.
  Bonus_time_sec = 42;
  Show_score(0, 0);
  EXPECT_EQ(SCORE, 0);
  EXPECT_EQ(Bonus_time_sec, 0);
  EXPECT_EQ(console_at(20, 23, 4), console_alone(20, 23, "   0"));
}

TEST_F(Dari8Screen, HexClearUnselectsWhatIsSelectedAndNothingElse) {
  Hex_screen();
  qvtest::Pixels fresh_board = qvtest::region(80, 20, 560, 260);

  // Hex_clear on a board without a selection changes nothing on the board.
  Hex_clear();
  EXPECT_EQ(qvtest::region(80, 20, 560, 260), fresh_board);

  // The first hex, one well inside and the last, far enough apart that redrawing one does not
  // touch another.
  int16_t picks[] = {hex(0, 0), hex(4, 7), hex(10, 16)};
  int sum = 0;
  for (int16_t i : picks) {
    // Selecting takes two calls, one for the hex and one for the count; Hex_clear has to undo
    // both.
    Show_hex(i);
    Show_score(1, H_VALUE[i]);
    sum += H_VALUE[i];
  }
  EXPECT_EQ(SCORE, sum);
  Hex_clear();
  EXPECT_EQ(SCORE, 0);
  EXPECT_EQ(console_at(20, 23, 4), console_alone(20, 23, "   0"));
  EXPECT_EQ(qvtest::count_colour(80, 20, 560, 260, 11), 0);
  for (int16_t i : picks) {
    int ax = Anchor_x(Col[i]), ay = Anchor_y(Row[i], Col[i]);
    EXPECT_EQ(screen::pixels[ay][ax + 5], 15) << i;
    EXPECT_EQ(screen::pixels[ay][ax], 8) << "a redrawn hex has its outline in colour 8";
  }
  // Away from the three hexes the board is as it was drawn.
  qvtest::Pixels now = qvtest::region(80, 20, 560, 260);
  int differing = 0;
  for (size_t k = 0; k < now.size(); k++) differing += now[k] != fresh_board[k];
  // Without this lower bound a redraw that changed nothing would pass the limit below.
  EXPECT_GT(differing, 0);
  // Allows twice 37 + 20 + 20 = 77 pixels a hex, 462 for the three. Their interiors hold over 400
  // pixels each, so three left in another colour would exceed it.
  EXPECT_LE(differing, 3 * 2 * (37 + 20 + 20)) << "only the outlines of the three hexes changed";
}

}  // namespace dari8_screen_test
}  // namespace qv
