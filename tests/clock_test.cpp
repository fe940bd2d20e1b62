// The puzzle clock: one second per observed change of the system seconds,
// the 99-minute cap, the digits in their console cells, the pointer kept off
// them, and a reading that can never wrap to a rankable time.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/screen/screen.h"
#include "scores/hi_score.h"
#include "support/page_probe.h"
#include "support/scripted_backend.h"
#include "toolkit/clock.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"

namespace qv {
namespace clock_test {

// Text column 20, row 24 of the 8 x 14 grid: six characters, inside the
// clock's frame; the long readings of an unattended clock need eight.
constexpr int DIGITS_L = 152, DIGITS_T = 322, DIGITS_R = 199, DIGITS_B = 335;
constexpr int LONG_DIGITS_R = 215;

class Clock : public ::testing::Test {
 protected:
  qvtest::ScriptedBackend backend;
  qvtest::BackendScope scope{backend};

  void SetUp() override {
    qvtest::enter_graphics();
    mse_xin = 320;
    mse_yin = 175;
  }

  // The next system second begins, and the polling loop looks once.
  void tick(int16_t mode = 1) {
    backend.advance(1000);
    Show_time(mode);
  }

  static qvtest::Pixels digits_as(const std::string& text, int right = DIGITS_R) {
    return qvtest::drawn_alone(DIGITS_L, DIGITS_T, right, DIGITS_B, [&] {
      gotoxy(20, 24);
      qv::printf("%s", text.c_str());
    });
  }
  static qvtest::Pixels digits_shown(int right = DIGITS_R) {
    return qvtest::region(DIGITS_L, DIGITS_T, right, DIGITS_B);
  }
};

TEST_F(Clock, InitTimerDrawsTheFrameAndLabelAndTheFirstTickReads0001) {
  Current_time = 37;  // left by an earlier puzzle
  backend.advance(5000);
  Bonus_time_min = 12;
  Bonus_time_sec = 34;
  Init_timer();
  EXPECT_EQ(Bonus_time_min, 0);
  EXPECT_EQ(Bonus_time_sec, 0);
  EXPECT_EQ(screen::pixels[318][80], 7);
  EXPECT_EQ(screen::pixels[342][200], 7);
  EXPECT_EQ(screen::pixels[330][80], 7);
  EXPECT_EQ(qvtest::count_colour(DIGITS_L, DIGITS_T, DIGITS_R, DIGITS_B, 0),
            (DIGITS_R - DIGITS_L + 1) * (DIGITS_B - DIGITS_T + 1))
      << "no digits before the first tick";
  qvtest::Pixels label = qvtest::drawn_alone(96, 322, 127, 335, [] {
    gotoxy(13, 24);
    qv::printf("Time");
  });
  EXPECT_EQ(qvtest::region(96, 322, 127, 335), label);

  Show_time(1);
  EXPECT_EQ(Bonus_time_sec, 1);
  EXPECT_EQ(Current_time, 5);
  EXPECT_EQ(digits_shown(), digits_as("00:01"));

  // Within the same second nothing changes on the clock or the screen.
  const qvtest::OnShow shown = qvtest::on_show();
  backend.advance(900);
  Show_time(1);
  EXPECT_EQ(Bonus_time_sec, 1);
  EXPECT_TRUE(qvtest::on_show() == shown);

  backend.advance(100);
  Show_time(1);
  EXPECT_EQ(Bonus_time_sec, 2);
  EXPECT_EQ(digits_shown(), digits_as("00:02"));
}

TEST_F(Clock, ATickAdvancesOneSecondAndStopsWrappingAt99Minutes) {
  struct Case {
    int16_t min, sec;
    int16_t next_min, next_sec;
    const char* shown;
  } cases[] = {
      {0, 0, 0, 1, "00:01"},     {0, 59, 1, 0, "01:00"},    {9, 59, 10, 0, "10:00"},     {98, 59, 99, 0, "99:00"},
      {99, 59, 99, 60, "99:60"}, {99, 60, 99, 61, "99:61"}, {99, 99, 99, 100, "99:100"},
  };
  for (const Case& c : cases) {
    cleardevice();
    Bonus_time_min = c.min;
    Bonus_time_sec = c.sec;
    tick();
    EXPECT_EQ(Bonus_time_min, c.next_min) << c.shown;
    EXPECT_EQ(Bonus_time_sec, c.next_sec) << c.shown;
    EXPECT_EQ(digits_shown(), digits_as(c.shown)) << c.shown;
  }
}

// What a window could show at each change of the screen during a tick:
// whether the pointer was on show, and whether the digits were new yet.
struct Seen {
  bool pointer;
  bool digits_new;
};
std::vector<Seen> seen_during_tick;
qvtest::Pixels digits_before_tick;

void look_at_the_screen() {
  seen_during_tick.push_back(
      {screen::pointer_shown, qvtest::region(DIGITS_L, DIGITS_T, DIGITS_R, DIGITS_B) != digits_before_tick});
}

// Near the digits the pointer is off the screen from before they change
// until after they are drawn; elsewhere, and in mode 2, it never goes off.
TEST_F(Clock, PointerIsHiddenWhileTheDigitsAreDrawnOnlyWhenNearThem) {
  struct Case {
    int16_t mode, x, y;
    bool hides;
  } cases[] = {
      {1, 100, 320, true},  {1, 279, 301, true},  {1, 0, 349, true},    {1, 280, 320, false},
      {1, 100, 300, false}, {1, 500, 100, false}, {2, 100, 320, false}, {2, 279, 349, false},
  };
  m_showcur();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at (" << c.x << "," << c.y << ")");
    mse_xin = c.x;
    mse_yin = c.y;
    digits_before_tick = digits_shown();
    seen_during_tick.clear();
    screen::watcher = look_at_the_screen;
    tick(c.mode);
    screen::watcher = nullptr;

    ASSERT_FALSE(seen_during_tick.empty());
    EXPECT_TRUE(seen_during_tick.back().digits_new) << "the tick drew new digits";
    EXPECT_TRUE(seen_during_tick.back().pointer) << "the pointer is back after the tick";
    bool pointer_went_off = false, digits_changed_under_pointer = false;
    for (const Seen& s : seen_during_tick) {
      pointer_went_off = pointer_went_off || !s.pointer;
      digits_changed_under_pointer = digits_changed_under_pointer || (s.pointer && s.digits_new);
    }
    if (c.hides) {
      // The last change shows the pointer again over the finished digits.
      for (size_t k = 0; k + 1 < seen_during_tick.size(); k++)
        EXPECT_FALSE(seen_during_tick[k].pointer && seen_during_tick[k].digits_new) << "change " << k;
      EXPECT_TRUE(pointer_went_off);
    } else {
      EXPECT_FALSE(pointer_went_off) << "the pointer flickered off";
      EXPECT_TRUE(digits_changed_under_pointer);
    }
  }
  m_hidecur();
}

TEST_F(Clock, HoursPast99MinutesNeverWrapTheReading) {
  Bonus_time_min = 99;
  Bonus_time_sec = 59;
  // Nine hours of ticks: far more than 16-bit seconds could hold above 9900.
  for (int i = 0; i < 32400; i++) {
    tick(2);
    int reading = Bonus_time_min * 100 + Bonus_time_sec;
    ASSERT_GE(Bonus_time_sec, 0) << "after " << i + 1 << " ticks";
    ASSERT_LE(reading, 32767) << "after " << i + 1 << " ticks";
  }
  EXPECT_EQ(Bonus_time_min, 99);
  EXPECT_EQ(Bonus_time_min * 100 + Bonus_time_sec, 32767);
  EXPECT_EQ(digits_shown(LONG_DIGITS_R), digits_as("99:22867", LONG_DIGITS_R));

  // Such a reading stays unrankable, even on an empty board.
  for (Score_row& row : hi_score)
    for (int p = 0; p < 3; p++) {
      row.best_name[p][0] = '\0';
      row.best_time[p] = NO_TIME;
    }
  Game = 1;
  Score_row saved[SCORE_ROWS];
  std::memcpy(saved, hi_score, sizeof saved);
  const qvtest::OnShow shown = qvtest::on_show();
  EXPECT_EQ(Save_score(COLUMN_DARI8, Finishing_time()), SCORE_NOT_RANKED);
  EXPECT_EQ(std::memcmp(saved, hi_score, sizeof saved), 0);
  EXPECT_TRUE(qvtest::on_show() == shown) << "no entry screen";
}

}  // namespace clock_test
}  // namespace qv
