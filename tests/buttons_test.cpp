// The numbered buttons: raised and sunken bevels, the hit test, the press
// animation and the clock it keeps running while a puzzle button is held.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kit/draw_state.h"
#include "platform/screen/screen.h"
#include "support/graphics_page_test.h"
#include "support/page_probe.h"
#include "support/scripted_backend.h"
#include "toolkit/buttons.h"
#include "toolkit/clock.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"

namespace qv {
namespace buttons_test {

using qvtest::drawn_alone;
using qvtest::region;

// Draws numbered buttons, presses them through a scripted mouse and compares the resulting page
// with listed pixels, saved copies or separately drawn text. Make_Button puts a raised button on
// the page. Check_button then tests the position in mse_xin and mse_yin, runs the press animation
// on a hit, and returns the button's number, or 0 on a miss. Page, clock and drawing state are
// globals shared by the tests, so each test sets what it depends on before pressing.
struct Probe {
  int x, y, colour;
};

// Button 23, "Dari 8": (105,120)-(215,145).
constexpr int L = 105, T = 120, R = 215, B = 145;

class Buttons : public qvtest::GraphicsPageTest {
 protected:
  void SetUp() override {
    GraphicsPageTest::SetUp();
    // A global that outlives a test: the puzzle clock test sets it to 1, so it is put back here.
    Game = 0;
  }

  // Presses button `number` at its middle now and holds it for hold_ms.
  int16_t press_and_hold(int16_t number, int hold_ms) {
    int x = (Button[number][0] + Button[number][2]) / 2, y = (Button[number][1] + Button[number][3]) / 2;
    // Both events are scripted before Check_button is called, because that call does not return
    // until the release has come. The hit test itself goes by mse_xin and mse_yin, set below.
    backend.press(backend.now(), x, y);
    backend.release(backend.now() + hold_ms);
    mse_xin = (int16_t)x;
    mse_yin = (int16_t)y;
    return Check_button(number);
  }

  static void expect_pixels(const Probe* probes, size_t n, const char* what) {
    for (size_t i = 0; i < n; i++)
      EXPECT_EQ(screen::pixels[probes[i].y][probes[i].x], probes[i].colour)
          << what << " at (" << probes[i].x << "," << probes[i].y << ")";
  }
};

TEST_F(Buttons, RaisedButtonHasItsOutlineBevelAndFaceAndLeavesTheDrawingState) {
  Make_Button(23);
  const Probe probes[] = {
      // outline in colour 1, nothing outside it
      {L, T, 1},
      {R, B, 1},
      {L, 133, 1},
      {R, 133, 1},
      {160, T, 1},
      {160, B, 1},
      {L - 1, 133, 0},
      {R + 1, 133, 0},
      {160, T - 1, 0},
      {160, B + 1, 0},
      // two white bands on top and left
      {L + 1, T + 1, 15},
      {R - 2, T + 1, 15},
      {L + 1, B - 2, 15},
      {L + 2, T + 2, 15},
      {R - 3, T + 2, 15},
      {L + 2, B - 3, 15},
      // two shadow bands on bottom and right, drawn over the white corners
      {R - 1, T + 1, 8},
      {L + 1, B - 1, 8},
      {R - 1, B - 1, 8},
      {160, B - 1, 8},
      {R - 1, 133, 8},
      {R - 2, T + 2, 8},
      {L + 2, B - 2, 8},
      {160, B - 2, 8},
      {R - 2, 133, 8},
      // light-grey face
      {L + 3, T + 3, 7},
      {R - 3, B - 3, 7},
      {L + 5, 133, 7},
  };
  expect_pixels(probes, std::size(probes), "raised");
  // Later drawing inherits these globals, so the values Make_Button leaves behind are part of what
  // callers can rely on.
  EXPECT_EQ(kit::color, 1);
  EXPECT_EQ(kit::fill_pattern, 1);
  EXPECT_EQ(kit::fill_color, 7);
  EXPECT_EQ(kit::text_hjust, 1);
  EXPECT_EQ(kit::text_vjust, 1);
}

TEST_F(Buttons, LabelsAreCentredOnTheRectangleOnePixelBelowItsMiddle) {
  EXPECT_STREQ(Button_name[5], "Ring One \x19");
  EXPECT_STREQ(Button_name[6], "\x19 Ring One");
  EXPECT_STREQ(Button_name[9], "Ring Three \x19");
  EXPECT_STREQ(Button_name[12], "\x19 Ring Four");

  // Button 23 spans rows 120 to 145: the middle, 265 / 2, rounds to 132, and one pixel lower gives
  // 133.
  struct Case {
    int16_t number;
    int cx, cy;  // halves rounded toward zero
  } cases[] = {{23, 160, 133}, {21, 455, 334}, {5, 85, 98}, {1, 320, 336}};
  for (const Case& c : cases) {
    // Three pixels in from each edge skips the outline and both bevel bands, leaving face and
    // label: (108,123)-(212,142) for button 23.
    int l = Button[c.number][0] + 3, t = Button[c.number][1] + 3;
    int r = Button[c.number][2] - 3, b = Button[c.number][3] - 3;
    Make_Button(c.number);
    qvtest::Pixels label = drawn_alone(l, t, r, b, [&] {
      setcolor(1);
      settextstyle(0, 0, 1);
      settextjustify(1, 1);
      outtextxy(c.cx, c.cy, Button_name[c.number]);
    });
    // Where the reference has no ink the face is light grey, on both.
    for (uint8_t& p : label)
      if (p == 0) p = 7;
    EXPECT_EQ(region(l, t, r, b), label) << "button " << c.number;
    // Without this, a label missing from both the button and the reference would still compare
    // equal.
    EXPECT_GT(qvtest::count_colour(l, t, r, b, 1), 0) << "button " << c.number;
  }
}

TEST_F(Buttons, HeldButtonIsSunkenWithItsLabelMovedDownRight) {
  Make_Button(23);
  // This area and the held one below are both 104 by 19 pixels, the held one starting one pixel
  // further right and down, so equal contents prove the label moved by exactly (1,1).
  qvtest::Pixels raised_label = region(L + 3, T + 3, R - 4, B - 4);
  qvtest::Pixels held_page, held_label;
  // The copies are taken in mid-hold, since the button is raised again by the time Check_button
  // returns.
  backend.at(400, [&] {
    held_page = qvtest::whole_page();
    held_label = region(L + 4, T + 4, R - 3, B - 3);
  });
  // Colour 4 differs from the 7 that Make_Button left, so a press that set its own fill would show
  // in the last check.
  setfillstyle(1, 4);
  ASSERT_EQ(press_and_hold(23, 600), 23);

  // Puts the held picture back on the page, because expect_pixels reads only the live screen.
  std::memcpy(screen::pixels, held_page.data(), held_page.size());
  const Probe probes[] = {
      // outline untouched
      {L, T, 1},
      {R, B, 1},
      // shadow on top and left, two pixels
      {L + 1, T + 1, 8},
      {R - 1, T + 1, 8},
      {L + 1, B - 1, 8},
      {L + 2, T + 2, 8},
      {R - 2, T + 2, 8},
      {L + 2, B - 2, 8},
      {160, T + 1, 8},
      {L + 1, 133, 8},
      // one white line along bottom and right
      {L + 2, B - 1, 15},
      {R - 1, B - 1, 15},
      {R - 1, T + 2, 15},
      {160, B - 1, 15},
      {R - 1, 133, 15},
      // the inner band of bottom and right is face colour
      {R - 2, T + 3, 7},
      {R - 2, B - 2, 7},
      {L + 3, B - 2, 7},
      {160, B - 2, 7},
  };
  expect_pixels(probes, std::size(probes), "sunken");
  EXPECT_EQ(held_label, raised_label);
  EXPECT_EQ(kit::color, 1);
  EXPECT_EQ(kit::text_hjust, 1);
  EXPECT_EQ(kit::text_vjust, 1);
  EXPECT_EQ(kit::fill_color, 4) << "the press leaves the fill style alone";
}

TEST_F(Buttons, AfterThePressEveryButtonLooksAsMakeButtonDrewIt) {
  for (int16_t number : {1, 2, 3, 4, 5, 6, 9, 12, 21, 22, 23, 24, 25}) {
    // Clears the previous button, so the whole-page comparison covers one button and also catches
    // stray pixels outside it.
    cleardevice();
    Make_Button(number);
    qvtest::Pixels drawn = qvtest::whole_page();
    int64_t start = backend.now();
    ASSERT_EQ(press_and_hold(number, 250), number);
    EXPECT_GE(backend.now() - start, 250) << "the animation returns only after the release";
    EXPECT_EQ(qvtest::whole_page(), drawn) << "button " << number;
  }
}

TEST_F(Buttons, EdgesBelongToTheButtonAndOnePixelOutsideMisses) {
  struct Case {
    int16_t x, y;
    bool hit;
  } cases[] = {
      {L, T, true},        {R, T, true},        {L, B, true},          {R, B, true},          {L, 130, true},
      {R, 130, true},      {160, T, true},      {160, B, true},        {L - 1, 130, false},   {R + 1, 130, false},
      {160, T - 1, false}, {160, B + 1, false}, {L - 1, T - 1, false}, {R + 1, B + 1, false},
  };
  Make_Button(23);
  for (const Case& c : cases) {
    mse_xin = c.x;
    mse_yin = c.y;
    // Taken afresh for each case, because a hit runs the press animation and may change what is on
    // show.
    const qvtest::OnShow before = qvtest::on_show();
    EXPECT_EQ(Check_button(23), c.hit ? 23 : 0) << "(" << c.x << "," << c.y << ")";
    if (!c.hit) {
      EXPECT_TRUE(qvtest::on_show() == before) << "a miss draws nothing";
    }
  }
}

TEST_F(Buttons, AClickBetweenTheMenuButtonsHitsNone) {
  for (int16_t number = 21; number <= 25; number++) Make_Button(number);
  // Column 240 is right of button 23's edge at 215, while row 130 is within its rows, so only the
  // horizontal test rejects it.
  mse_xin = 240;
  mse_yin = 130;
  const qvtest::OnShow before = qvtest::on_show();
  for (int16_t number = 21; number <= 25; number++) EXPECT_EQ(Check_button(number), 0);
  EXPECT_TRUE(qvtest::on_show() == before);
}

// The digit cells of the clock: text column 20, row 24, five characters.
constexpr int CLOCK_L = 152, CLOCK_T = 322, CLOCK_R = 191, CLOCK_B = 335;

TEST_F(Buttons, HoldingAPuzzleButtonKeepsTheClockRunning) {
  Game = 1;
  Bonus_time_min = 0;
  Bonus_time_sec = 0;
  Current_time = 0;  // the clock last ticked at 12:00:00
  Make_Button(3);
  // Starting on second 0 with Current_time 0, a 3500 ms hold crosses three changes of second, at
  // 1000, 2000 and 3000 ms, so the clock reads 00:03.
  ASSERT_EQ(press_and_hold(3, 3500), 3);
  EXPECT_EQ(Bonus_time_min, 0);
  EXPECT_EQ(Bonus_time_sec, 3);
  // Column 20 starts at x = 19 * 8 = 152 and row 24 at y = 23 * 14 = 322; five 8-pixel characters
  // end at x = 191.
  qvtest::Pixels reference = drawn_alone(CLOCK_L, CLOCK_T, CLOCK_R, CLOCK_B, [] {
    gotoxy(20, 24);
    qv::printf("00:03");
  });
  EXPECT_EQ(region(CLOCK_L, CLOCK_T, CLOCK_R, CLOCK_B), reference);
}

TEST_F(Buttons, HoldingAMenuButtonLeavesTheClockAlone) {
  Game = 0;
  // A reading other than zero lets the test notice a reset as well as a tick.
  Bonus_time_min = 2;
  Bonus_time_sec = 5;
  Current_time = 0;
  Make_Button(23);
  // Wider than the digit cells, to catch anything drawn around them, yet well below button 23,
  // whose animation therefore cannot affect it.
  qvtest::Pixels before = region(0, 300, 300, 349);
  ASSERT_EQ(press_and_hold(23, 3500), 23);
  EXPECT_EQ(Bonus_time_min, 2);
  EXPECT_EQ(Bonus_time_sec, 5);
  EXPECT_EQ(region(0, 300, 300, 349), before);
}

}  // namespace buttons_test
}  // namespace qv
