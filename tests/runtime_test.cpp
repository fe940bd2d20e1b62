// The console runtime: random numbers, itoa, keys, pauses and the clock.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/host.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"

namespace qv {
namespace runtime_test {

TEST(Random, SameSeedGivesTheSameSequenceOnEveryBuild) {
  struct Case {
    unsigned seed;
    int expected[5];
  } cases[] = {
      {1, {346, 130, 10982, 1090, 11656}},
      {12345, {15301, 24996, 10921, 23577, 19316}},
  };
  for (const Case& c : cases) {
    // Seeding anew for each case makes its five draws independent of the case before.
    srand(c.seed);
    for (int i = 0; i < 5; i++) EXPECT_EQ(rand(), c.expected[i]) << "seed " << c.seed << " draw " << i;
  }
}

// Draws stay in 0..32767, and scaled as the puzzles scale them
// (rand() x 8 / 32768 + 1) every value turns up about an eighth of the time.
TEST(Random, StaysInRangeAndCoversEveryScaledValue) {
  srand(777);
  int seen[8] = {};
  for (int i = 0; i < 20000; i++) {
    int r = rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
    // The range checks above end the test before a bad draw could index outside `seen`. A draw of
    // 4095 lands in slot 0, 4096 in slot 1 and 32767 in slot 7.
    seen[(long)r * 8 / 32768]++;
  }
  // 20000 draws average 2500 a slot, so the bound allows for a fifth fewer.
  for (int n : seen) EXPECT_GT(n, 2000);
}

TEST(Itoa, Conversions) {
  struct Case {
    int value, radix;
    const char* text;
  } cases[] = {
      {0, 10, "0"},         {7, 10, "7"},           {10, 10, "10"},  {-42, 10, "-42"},
      {32767, 10, "32767"}, {-32768, 10, "-32768"}, {255, 16, "ff"}, {5, 2, "101"},
  };
  for (const Case& c : cases) {
    // 40 characters hold 32 binary digits, a sign and the ending zero.
    char buf[40];
    EXPECT_STREQ(itoa(c.value, buf, c.radix), c.text) << c.value << " radix " << c.radix;
  }
}

TEST(Keyboard, GetkeyFoldsExtendedKeysAboveTwoFiftyFive) {
  host::clear_keys();
  host::push_key('a');
  host::push_key(13);
  host::push_extended_key(72);  // Up
  host::push_extended_key(59);  // F1
  EXPECT_TRUE(kbhit());
  EXPECT_EQ(getkey(), 'a');
  EXPECT_EQ(getkey(), 13);
  // Adding 256 keeps Up (328) apart from 'H', whose plain code is also 72.
  EXPECT_EQ(getkey(), 256 + 72);
  EXPECT_EQ(getkey(), 256 + 59);
  EXPECT_FALSE(kbhit());
}

TEST(Keyboard, GetchHandsOverTheTwoCodesOfAnExtendedKey) {
  host::clear_keys();
  host::push_extended_key(83);  // Del
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(getch(), 83);
}

TEST(RuntimeClock, InputReadsCostAMillisecondAndDelaysTheirLength) {
  time_of_day before, after;
  gettime(&before);
  long start = (long)host::backend().now_ms();
  kbhit();
  kbhit();
  m_keyprs(0);
  EXPECT_EQ(host::backend().now_ms() - start, 3);
  delay(2500);
  EXPECT_EQ(host::backend().now_ms() - start, 2503);
  gettime(&after);
  int elapsed_hund =
      ((after.min * 60 + after.sec) * 100 + after.hund) - ((before.min * 60 + before.sec) * 100 + before.hund);
  EXPECT_EQ(elapsed_hund, 250);
}

// The window tests' shortened pauses: delay and the splash's wait last their
// share, while a puzzle's clock (the time of day) runs on as ever.
TEST(RuntimeClock, AScaledPauseLastsItsShareOfTheLength) {
  host::pause_scale = 0.1;
  int64_t start = host::backend().now_ms();
  delay(2500);
  int64_t after_delay = host::backend().now_ms() - start;
  int ended_by_input = delay_or_input(3000);
  int64_t after_wait = host::backend().now_ms() - start;
  delay(45);
  int64_t after_press = host::backend().now_ms() - start;
  host::pause_scale = 1.0;
  EXPECT_EQ(after_delay, 250);
  EXPECT_EQ(ended_by_input, 0);
  EXPECT_NEAR(after_wait - after_delay, 300, 20) << "the splash's three seconds";
  EXPECT_EQ(after_press - after_wait, 5) << "45 ms is 4.5, rounded";
}

}  // namespace runtime_test
}  // namespace qv
