// The pause while the window is away, inside one process: what the clock
// does, what the cover shows, what ends it, and that everything the game
// had on the screen and in its drawing state is as it was afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/screen/screen.h"
#include "support/kit_extras.h"
#include "support/page_probe.h"
#include "support/scripted_backend.h"
#include "toolkit/clock.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"
#include "toolkit/pause.h"

namespace qv {
namespace pause_test {

// The cover's panel, edge included; the rest of the page is colour 0.
constexpr int PANEL_L = 219, PANEL_T = 124, PANEL_R = 421, PANEL_B = 226;

class Pause : public ::testing::Test {
 protected:
  qvtest::ScriptedBackend backend;
  qvtest::BackendScope scope{backend};

  void SetUp() override {
    qvtest::enter_graphics();
    Game = GAME_DIZU9;
    Bonus_time_min = 0;
    Bonus_time_sec = 0;
    Current_time = 0;  // the time of day starts at 12:00:00
    Dump_paused = 0;
    // Something of every colour everywhere, as a board would be.
    for (int y = 0; y < screen::HEIGHT; y++)
      for (int x = 0; x < screen::WIDTH; x++) putpixel(x, y, (x * 7 + y * 3) % 16);
  }
  void TearDown() override { Game = GAME_MENU; }

  void away_at(int64_t ms) {
    backend.at(ms, [] { host::focus_changed(true); });
  }
  void back_at(int64_t ms) {
    backend.at(ms, [] { host::focus_changed(false); });
  }
  // What the page shows at ms, and whether the cover is up then.
  void look_at(int64_t ms, qvtest::Pixels& page, int16_t& paused) {
    backend.at(ms, [&page, &paused] {
      page = qvtest::whole_page();
      paused = Dump_paused;
    });
  }

  // One pass of a puzzle's polling loop: read the mouse, run the clock.
  void poll() {
    m_readloc();
    Show_time(1);
  }
};

TEST_F(Pause, TheCoverHidesEverythingAndTheScreenAndDrawingStateComeBackExactly) {
  const qvtest::Pixels board = qvtest::whole_page();
  setcolor(13);
  setfillstyle(1, 4);
  settextstyle(FONT_TRIPLEX, 0, 3);
  settextjustify(JUSTIFY_RIGHT, JUSTIFY_BOTTOM);
  setlinestyle(0, 0xFFFF, LINE_THICK);

  qvtest::Pixels covered, still_covered;
  int16_t paused = 0, still_paused = 0;
  backend.move(1, 111, 222);
  away_at(2);
  look_at(3000, covered, paused);
  back_at(5000);
  look_at(5500, still_covered, still_paused);
  backend.click(6000, 300, 300);
  m_readloc();
  m_readloc();  // the position (111, 222) and the window away
  ASSERT_TRUE(host::away);
  poll();
  EXPECT_GE(backend.now(), 6030) << "the cover stays until the click is let go";

  EXPECT_EQ(paused, 1);
  EXPECT_EQ(still_paused, 1) << "back, the cover waits for a click";
  EXPECT_EQ(still_covered, covered);
  // Off the panel nothing but colour 0: nothing of the board shows. The
  // panel is mostly white.
  int white = 0;
  for (int y = 0; y < screen::HEIGHT; y++)
    for (int x = 0; x < screen::WIDTH; x++)
      if (x < PANEL_L || x > PANEL_R || y < PANEL_T || y > PANEL_B)
        ASSERT_EQ(covered[y * screen::WIDTH + x], 0) << "at " << x << "," << y;
      else
        white += covered[y * screen::WIDTH + x] == 15;
  EXPECT_GT(white, 14000) << "a white panel";

  EXPECT_EQ(Dump_paused, 0);
  EXPECT_EQ(qvtest::whole_page(), board);
  EXPECT_EQ(getcolor(), 13);
  fillsettingstype fill;
  getfillsettings(&fill);
  EXPECT_EQ(fill.pattern, 1);
  EXPECT_EQ(fill.color, 4);
  textsettingstype text;
  gettextsettings(&text);
  EXPECT_EQ(text.font, FONT_TRIPLEX);
  EXPECT_EQ(text.charsize, 3);
  EXPECT_EQ(text.horiz, JUSTIFY_RIGHT);
  EXPECT_EQ(text.vert, JUSTIFY_BOTTOM);
  linesettingstype lines;
  getlinesettings(&lines);
  EXPECT_EQ(lines.thickness, LINE_THICK);
  // A press right after is judged where the pointer is now (where the
  // closing click was), not where it was when the window went away.
  EXPECT_EQ(mse_xin, 300);
  EXPECT_EQ(mse_yin, 300);
  EXPECT_EQ(host::mouse.buttons, 0);
}

// Inside a button's wait for its release (the clock's mode 2) the press is
// still being handled: the closing click leaves the reading it is judged by
// where the press was made.
TEST_F(Pause, WhileAPressIsHandledThePositionStaysWhereItWasRead) {
  backend.move(1, 500, 335);
  away_at(2);
  back_at(3000);
  backend.click(4000, 155, 85);
  m_readloc();
  m_readloc();
  ASSERT_TRUE(host::away);
  ASSERT_EQ(mse_xin, 500);
  Show_time(2);
  EXPECT_GE(backend.now(), 4000);
  EXPECT_EQ(Dump_paused, 0);
  EXPECT_EQ(mse_xin, 500);
  EXPECT_EQ(mse_yin, 335);
  EXPECT_EQ(host::mouse.buttons, 0);
}

TEST_F(Pause, TheClockStandsStillWhileAwayAndGoesOnFromTheReturn) {
  // Ticks at 1 s and 2 s; away at 2.4 s for a minute.
  for (int64_t ms = 0; ms < 2400; ms += 100) {
    backend.advance(100);
    Show_time(1);
  }
  ASSERT_EQ(Bonus_time_sec, 2);
  away_at(backend.now() + 1);
  back_at(backend.now() + 60000);
  backend.click(backend.now() + 60500, 320, 175);
  poll();
  EXPECT_EQ(Bonus_time_min, 0);
  EXPECT_EQ(Bonus_time_sec, 2) << "no second counted for the time away";
  // Play goes on from 62.93 s to 64.13 s: the ticks at 63 s and 64 s, none
  // for the part second the return fell in. 3.6 s played in all, 4 counted.
  for (int i = 0; i < 12; i++) {
    backend.advance(100);
    Show_time(1);
  }
  EXPECT_EQ(Bonus_time_sec, 4);
}

TEST_F(Pause, WhatEndsTheCoverIsTakenAndDoesNothingElse) {
  struct Case {
    const char* what;
    std::function<void(qvtest::ScriptedBackend&, int64_t)> closer;
  } cases[] = {
      {"a left click", [](qvtest::ScriptedBackend& b, int64_t ms) { b.click(ms, 10, 10); }},
      {"a right click",
       [](qvtest::ScriptedBackend& b, int64_t ms) {
         b.press(ms, 630, 340, 1);
         b.release(ms + 700, 1);
       }},
      {"a key", [](qvtest::ScriptedBackend& b, int64_t ms) { b.key(ms, 'x'); }},
      {"an extended key", [](qvtest::ScriptedBackend& b, int64_t ms) { b.extended_key(ms, 59); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t t = backend.now();
    away_at(t + 1);
    // Typed and clicked while away, before the return: nothing of it counts.
    backend.key(t + 100, 'q');
    backend.click(t + 200, 320, 175);
    back_at(t + 1000);
    c.closer(backend, t + 2000);
    poll();
    EXPECT_GE(backend.now(), t + 2000);
    EXPECT_EQ(Dump_paused, 0);
    EXPECT_FALSE(kbhit()) << "nothing typed is left for the game";
    EXPECT_EQ(host::mouse.buttons, 0) << "the click is let go before the game looks";
  }
}

TEST_F(Pause, GoingAwayAgainBeforeTheClickKeepsTheCoverUp) {
  int16_t paused_at_3000 = 0;
  qvtest::Pixels page;
  int64_t t = backend.now();
  away_at(t + 1);
  back_at(t + 1000);
  away_at(t + 1500);
  backend.click(t + 2000, 320, 175);  // made while away again
  look_at(t + 3000, page, paused_at_3000);
  back_at(t + 4000);
  backend.key(t + 5000, 13);
  poll();
  EXPECT_EQ(paused_at_3000, 1);
  EXPECT_GE(backend.now(), t + 5000);
  EXPECT_FALSE(kbhit());
}

TEST_F(Pause, WithTheDosClockNothingIsCoveredAndTheClockRunsWhileAway) {
  host::dos_clock = true;
  const qvtest::Pixels board = qvtest::whole_page();
  away_at(backend.now() + 1);
  m_readloc();
  m_readloc();
  ASSERT_TRUE(host::away);
  for (int i = 0; i < 10; i++) {
    backend.advance(1000);
    Show_time(2);  // the pointer stays hidden: nothing to hide near the digits
    EXPECT_EQ(Dump_paused, 0);
  }
  EXPECT_EQ(Bonus_time_sec, 10);
  // Only the digits changed.
  qvtest::Pixels now = qvtest::whole_page();
  for (int y = 0; y < screen::HEIGHT; y++)
    for (int x = 0; x < screen::WIDTH; x++)
      if (y < 322 || y > 335 || x < 152 || x > 199) {
        ASSERT_EQ(now[y * screen::WIDTH + x], board[y * screen::WIDTH + x]) << "at " << x << "," << y;
      }
}

// The host's side: going away lets go of every held button at once.
TEST(FocusChange, GoingAwayLetsGoOfHeldButtonsAndComingBackChangesNothing) {
  struct Case {
    int held;  // bits: 0 left, 1 right, 2 middle
    bool away;
    bool let_go;
    int after;
  } cases[] = {
      {0, true, false, 0}, {1, true, true, 0},   {6, true, true, 0},
      {7, true, true, 0},  {1, false, false, 1}, {5, false, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("held " + std::to_string(c.held) + (c.away ? ", away" : ", back"));
    for (int b = 0; b < 3; b++) host::mouse_button(b, (c.held >> b) & 1);
    int presses = host::mouse.presses[0];
    EXPECT_EQ(host::focus_changed(c.away), c.let_go);
    EXPECT_EQ(host::away, c.away);
    EXPECT_EQ(host::mouse.buttons, c.after);
    EXPECT_EQ(host::mouse.presses[0], presses) << "a release is no press";
  }
  for (int b = 0; b < 3; b++) host::mouse_button(b, false);
  host::focus_changed(false);
}

}  // namespace pause_test
}  // namespace qv
