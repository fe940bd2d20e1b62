// The opening menu: what it draws, the best times as m:ss, where it leaves
// the pointer, when it draws itself again, and that Quit ends it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/frame.h"
#include "platform/host/host.h"
#include "platform/screen/screen.h"
#include "scores/hi_score.h"
#include "support/best_times.h"
#include "support/graphics_page_test.h"
#include "support/kit_extras.h"
#include "support/page_probe.h"
#include "support/scripted_backend.h"
#include "toolkit/buttons.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"

namespace qv {
namespace opening_menu_test {

constexpr int QUIT_X = 575, QUIT_Y = 333;

class OpeningMenu : public qvtest::GraphicsPageTest {
 protected:
  void SetUp() override {
    GraphicsPageTest::SetUp();
    qvtest::empty_best_times();
    Game = 3;
  }

  // Lets the menu draw, keeps a copy of the page at `at_ms`, then quits.
  qvtest::Pixels menu_page(int64_t at_ms = 50) {
    qvtest::Pixels page;
    backend.at(at_ms, [&] { page = qvtest::whole_page(); });
    backend.click(at_ms + 50, QUIT_X, QUIT_Y);
    Opening_menu();
    return page;
  }
};

TEST_F(OpeningMenu, FirstDrawingGoesOverTheSplashAndShowsTitleBoardFooterAndButtons) {
  putpixel(5, 5, 8);  // what the splash left
  int16_t game_drawn = -1;
  backend.at(40, [&] { game_drawn = Game; });
  qvtest::Pixels page = menu_page();
  std::memcpy(screen::pixels, page.data(), page.size());

  EXPECT_EQ(screen::pixels[5][5], 8) << "the first drawing does not clear the screen";
  EXPECT_EQ(game_drawn, 0);

  struct Probe {
    int x, y, colour;
  } frame[] = {
      {80, 155, 14},  {560, 280, 14}, {80, 220, 14},  {560, 220, 14}, {160, 155, 14}, {480, 280, 14},
      {240, 155, 14}, {240, 220, 14}, {240, 280, 14}, {400, 155, 14}, {400, 220, 14}, {400, 280, 14},
      {79, 220, 0},   {561, 220, 0},  {160, 154, 0},  {160, 281, 0},  {239, 158, 0},  {401, 158, 0},
  };
  for (const Probe& p : frame) EXPECT_EQ(screen::pixels[p.y][p.x], p.colour) << "(" << p.x << "," << p.y << ")";

  EXPECT_GT(qvtest::count_colour(200, 5, 440, 55, 14), 0) << "title";
  EXPECT_GT(qvtest::count_colour(20, 68, 620, 90, 14), 0) << "subtitle";
  EXPECT_GT(qvtest::count_colour(50, 310, 140, 320, 7), 0) << "version line";
  EXPECT_GT(qvtest::count_colour(50, 328, 390, 338, 7), 0) << "maker's notice";

  qvtest::Pixels version = qvtest::drawn_alone(40, 305, 200, 325, [] {
    setcolor(7);
    settextstyle(0, 0, 1);
    settextjustify(0, 0);
    outtextxy(50, 320, "Version 1.1");
  });
  EXPECT_EQ(qvtest::region(40, 305, 200, 325), version);

  for (int16_t number = 21; number <= 25; number++) {
    int l = Button[number][0], t = Button[number][1], r = Button[number][2], b = Button[number][3];
    qvtest::Pixels button = qvtest::drawn_alone(l, t, r, b, [&] {
      settextstyle(0, 0, 1);
      Make_Button(number);
    });
    EXPECT_EQ(qvtest::region(l, t, r, b), button) << "button " << number;
  }
}

TEST_F(OpeningMenu, TimesReadAsMinutesColonTwoDigitSeconds) {
  struct Case {
    int row, column;
    int16_t stored;
    const char* shown;
  } cases[] = {
      {0, 0, 507, "5:07"}, {1, 0, 1230, "12:30"}, {0, 1, 9, "0:09"},   {0, 2, 9999, "0:00"},
      {7, 2, 0, "0:00"},   {3, 1, 9959, "99:59"}, {5, 0, 100, "1:00"}, {7, 0, 9999, "0:00"},
  };
  for (const Case& c : cases) hi_score[c.row].best_time[c.column] = c.stored;
  qvtest::Pixels page = menu_page();
  std::memcpy(screen::pixels, page.data(), page.size());

  for (const Case& c : cases) {
    int y = 170 + 15 * c.row;
    int seconds_right = 230 + 160 * c.column;
    int l = seconds_right - 48, t = y - 12, r = seconds_right + 4, b = y + 2;
    // The four parts must read as one right-justified string.
    qvtest::Pixels expected = qvtest::drawn_alone(l, t, r, b, [&] {
      setcolor(11);
      settextstyle(0, 0, 1);
      settextjustify(2, 0);
      outtextxy(seconds_right, y, c.shown);
    });
    EXPECT_EQ(qvtest::region(l, t, r, b), expected) << c.stored << " as " << c.shown;
    EXPECT_GT(qvtest::count_colour(l, t, r, b, 11), 0) << c.stored;
  }
}

TEST_F(OpeningMenu, NamesShowAtMostTheirTwelveBytes) {
  std::memcpy(hi_score[0].best_name[0], "ABCDEFGHIJKL", 12);  // no NUL in the field
  std::strcpy(hi_score[0].best_name[1], "ZZZZZZZZ");
  std::strcpy(hi_score[3].best_name[2], "Ann");
  qvtest::Pixels page = menu_page();
  std::memcpy(screen::pixels, page.data(), page.size());

  struct Case {
    int x, y;
    const char* name;
    int right;  // last column checked: left of the minutes
  } cases[] = {{90, 170, "ABCDEFGHIJKL", 197}, {250, 170, "ZZZZZZZZ", 357}, {410, 215, "Ann", 517}};
  for (const Case& c : cases) {
    int l = c.x - 5, t = c.y - 12, r = c.right, b = c.y + 2;
    qvtest::Pixels expected = qvtest::drawn_alone(l, t, r, b, [&] {
      setcolor(11);
      settextstyle(0, 0, 1);
      settextjustify(0, 0);
      outtextxy(c.x, c.y, c.name);
    });
    EXPECT_EQ(qvtest::region(l, t, r, b), expected) << c.name;
  }
}

TEST_F(OpeningMenu, PointerGoesBackToTheMiddleAfterEveryClickButQuit) {
  struct Seen {
    int x = -1, y = -1;
  } no_button, after_help, after_puzzle, while_held;
  bool marker_after_help = false, marker_after_puzzle = true;
  int16_t game_after_puzzle = -1;
  int frame_after_puzzle = -1;

  // A click on no button, held: each time round the pointer is put back.
  backend.press(100, 50, 50);
  backend.at(150, [&] { while_held = {host::mouse.x, host::mouse.y}; });
  backend.release(200);
  backend.at(300, [&] { no_button = {host::mouse.x, host::mouse.y}; });

  // Instructions: the menu stays as it is, not drawn again. The button's
  // animation ends near 600; two clicks then close the page's two screens.
  backend.at(350, [] { putpixel(5, 5, 4); });
  backend.click(400, 455, 333);
  backend.click(650, 300, 300);
  backend.click(720, 300, 300);
  backend.at(800, [&] {
    after_help = {host::mouse.x, host::mouse.y};
    marker_after_help = screen::pixels[5][5] == 4;
  });

  // A puzzle: afterwards the screen is cleared and the menu drawn again.
  backend.at(850, [] {
    putpixel(5, 5, 4);
    cleardevice();  // the puzzle's own screen
    putpixel(5, 5, 4);
    Game = 2;
  });
  backend.click(900, 160, 133);
  // Dari 8 starts: give it up, and click its solution away.
  backend.click(1250, 590, 335);
  backend.click(1550, 320, 200);
  backend.at(1700, [&] {
    after_puzzle = {host::mouse.x, host::mouse.y};
    marker_after_puzzle = screen::pixels[5][5] == 4;
    game_after_puzzle = Game;
    frame_after_puzzle = screen::pixels[220][80];
  });

  backend.click(1800, QUIT_X, QUIT_Y);
  Opening_menu();

  EXPECT_EQ(while_held.x, 320);
  EXPECT_EQ(while_held.y, 175);
  EXPECT_EQ(no_button.x, 320);
  EXPECT_EQ(no_button.y, 175);
  EXPECT_EQ(after_help.x, 320);
  EXPECT_EQ(after_help.y, 175);
  EXPECT_TRUE(marker_after_help) << "Instructions does not redraw the menu";
  EXPECT_EQ(after_puzzle.x, 320);
  EXPECT_EQ(after_puzzle.y, 175);
  EXPECT_FALSE(marker_after_puzzle) << "after a puzzle the screen is cleared";
  EXPECT_EQ(frame_after_puzzle, 14) << "and the board drawn again";
  EXPECT_EQ(game_after_puzzle, 0);

  EXPECT_EQ(host::mouse.x, QUIT_X) << "Quit leaves the pointer where it was";
  EXPECT_EQ(host::mouse.y, QUIT_Y);
}

TEST_F(OpeningMenu, QuitReturnsOnlyAfterTheButtonIsReleased) {
  backend.press(100, QUIT_X, QUIT_Y);
  backend.release(900);
  Opening_menu();
  EXPECT_GE(backend.now(), 900);
  EXPECT_EQ(host::mouse.buttons, 0);
}

}  // namespace opening_menu_test
}  // namespace qv
