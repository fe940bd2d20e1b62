// The mouse driver behind interrupt 33h and the game's wrappers round it.
#include <gtest/gtest.h>

#include "platform/host/host.h"
#include "platform/screen/screen.h"
#include "support/kit_extras.h"
#include "toolkit/mouse.h"

namespace qv {
namespace mouse_driver_test {

// Each test starts from a fresh host mouse and a driver reset. The reset's answer stays in
// m_outregs for the test body to read.
class MouseDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    host::mouse = host::Mouse{};
    // Function 0 is the reset; ax must hold it before the interrupt is raised.
    m_inregs.x.ax = 0;
    int86(0x33, &m_inregs, &m_outregs);
  }
};

// The reset's registers are checked before m_readloc makes a driver call of its own. The centre of
// the 640 by 350 page is (320, 175).
TEST_F(MouseDriver, ResetReportsButtonsAndCentresAHiddenPointer) {
  EXPECT_EQ(m_outregs.x.ax, 0xFFFF);
  EXPECT_GT(m_outregs.x.bx, 0);
  m_readloc();
  EXPECT_EQ(mse_xin, 320);
  EXPECT_EQ(mse_yin, 175);
  EXPECT_FALSE(screen::pointer_shown);
}

// Not on the fixture, whose SetUp would reset a mouse that is present.
TEST(MouseDriverAbsent, ResetReportsNoButtons) {
  host::mouse = host::Mouse{};
  host::mouse.present = false;
  m_inregs.x.ax = 0;
  m_inregs.x.bx = 0x1234;  // whatever was left there from before
  int86(0x33, &m_inregs, &m_outregs);
  EXPECT_EQ(m_outregs.x.bx, 0);
  // host::mouse is global, so the change would outlast this test.
  host::mouse.present = true;
}

TEST_F(MouseDriver, ReadlocTakesThePositionAndButtons) {
  host::mouse_moved(17, 300);
  host::mouse_button(0, true);
  EXPECT_EQ(m_readloc(), 1);
  EXPECT_EQ(mse_xin, 17);
  EXPECT_EQ(mse_yin, 300);
  host::mouse_button(0, false);
  EXPECT_EQ(m_readloc(), 0);
}

// Always asks about button 0, yet gets one bit per held button: host button 2 gives 4. Each is
// released before the next, so the bits never add up.
TEST_F(MouseDriver, KeyprsReportsEveryButtonWhicheverIsAskedFor) {
  struct Case {
    int button;  // host button: 0 left, 1 right, 2 middle
    int state;
  } cases[] = {{0, 1}, {1, 2}, {2, 4}};
  for (const Case& c : cases) {
    host::mouse_button(c.button, true);
    EXPECT_EQ(m_keyprs(0), c.state) << "button " << c.button;
    host::mouse_button(c.button, false);
    EXPECT_EQ(m_keyprs(0), 0);
  }
}

// The driver keeps a count, -1 after the reset and shown at 0. The calls here take it through 0,
// -1, -2, -1, 0, 0, -1; the last show is not counted, so a single hide is enough.
TEST_F(MouseDriver, ShowAndHideAreCountedLikeTheDriverDoes) {
  m_showcur();
  EXPECT_TRUE(screen::pointer_shown);
  m_hidecur();
  m_hidecur();
  m_showcur();
  EXPECT_FALSE(screen::pointer_shown);  // two hides need two shows
  m_showcur();
  EXPECT_TRUE(screen::pointer_shown);
  m_showcur();  // never above shown
  m_hidecur();
  EXPECT_FALSE(screen::pointer_shown);
}

// Each coordinate is clamped by itself: (-5, 400) becomes (0, 349). The last case uses the int16_t
// extremes.
TEST_F(MouseDriver, SetlocMovesThePointerWithinThePage) {
  struct Case {
    int16_t x, y, want_x, want_y;
  } cases[] = {{320, 175, 320, 175}, {0, 0, 0, 0}, {639, 349, 639, 349}, {-5, 400, 0, 349}, {32767, -32768, 639, 0}};
  for (const Case& c : cases) {
    m_setloc(c.x, c.y);
    m_readloc();
    EXPECT_EQ(mse_xin, c.want_x);
    EXPECT_EQ(mse_yin, c.want_y);
  }
}

// The limits become 50 to 100 and 10 to 20, and each move goes past both, one towards each pair of
// corners.
TEST_F(MouseDriver, LimitsKeepThePointerInside) {
  m_setxlim(100, 50);  // reversed limits are taken in order
  m_setylim(10, 20);
  host::mouse_moved(0, 349);
  m_readloc();
  EXPECT_EQ(mse_xin, 50);
  EXPECT_EQ(mse_yin, 20);
  host::mouse_moved(600, 0);
  m_readloc();
  EXPECT_EQ(mse_xin, 100);
  EXPECT_EQ(mse_yin, 10);
}

// Function 3 of interrupt 33h would put the buttons in bx, so 77 coming back shows that 10h was
// not taken for it. The unknown function 0x55 returns ax as given.
TEST_F(MouseDriver, OtherInterruptsAndFunctionsChangeNothing) {
  m_inregs.x.ax = 3;
  m_inregs.x.bx = 77;
  int86(0x10, &m_inregs, &m_outregs);
  EXPECT_EQ(m_outregs.x.bx, 77);
  m_inregs.x.ax = 0x55;
  int86(0x33, &m_inregs, &m_outregs);
  EXPECT_EQ(m_outregs.x.ax, 0x55);
}

}  // namespace mouse_driver_test
}  // namespace qv
