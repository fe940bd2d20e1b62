// A read on real time, as the window and the page make it: a millisecond
// while the game is busy, and a sleep that ends at the next second, when
// something comes or when what waits in the feed falls due, with the
// game's clock brought forward to real time and never past that.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/real_time_read.h"
#include "platform/host/virtual_clock.h"
#include "support/host_input.h"

namespace real_time_read_test {

namespace host = qv::host;
using host::Event;
using K = Event::Kind;
constexpr host::Read READ = host::Read::Buttons;

// A backend whose real clock moves only while it sleeps, and whose events
// come at given real times.
class Steps : public host::ReadSteps {
 public:
  explicit Steps(host::EventFeed& feed) : feed_(feed) {}

  int64_t real = 0;
  int64_t own_wakes_every = 0;  // a frame to show, say: 0 for none
  int64_t oversleep = 0;        // how late a sleep ends
  std::deque<std::pair<int64_t, Event>> coming;
  int sleeps = 0;
  std::vector<int64_t> paces;  // keep_pace's `ahead`, read by read

  int64_t real_ms() override { return real; }
  void take_events() override {
    while (!coming.empty() && coming.front().first <= real) {
      feed_.push(coming.front().second);
      coming.pop_front();
    }
  }
  void present_if_due(int64_t) override {}
  void sleep_until(int64_t now, int64_t until) override {
    sleeps++;
    int64_t wake = until + oversleep;
    if (own_wakes_every > 0) wake = std::min(wake, (now / own_wakes_every + 1) * own_wakes_every);
    if (!coming.empty()) wake = std::min(wake, coming.front().first);
    real = std::max(real, wake);
  }
  void keep_pace(int64_t, int64_t ahead) override { paces.push_back(ahead); }

 private:
  host::EventFeed& feed_;
};

class RealTimeRead : public ::testing::Test {
 protected:
  void SetUp() override { qvtest::reset_host_input(); }
  void TearDown() override { qvtest::reset_host_input(); }
  void read() { host::read_in_real_time(steps, feed, READ, now, host::VIRTUAL_START_OF_DAY_MS); }
  // The game's clock starts on a whole second: the next is at 1000.
  host::EventFeed feed{host::Source::Device};
  Steps steps{feed};
  int64_t now = 0;
};

TEST(ClockAfterSleep, ComesForwardToRealTimeByAMillisecondAtLeastAndNeverPastUntil) {
  struct Case {
    int64_t now, real, until, want;
    const char* what;
  } cases[] = {
      {100, 40, 1000, 101, "real time behind: one millisecond on"},
      {100, 100, 1000, 101, "real time level: one millisecond on"},
      {100, 640, 1000, 640, "real time"},
      {100, 1300, 1000, 1000, "overslept: no further than the game was due"},
      {500, 500, 500, 500, "a pause of 0 ms stays where it is"},
      {500, 700, 501, 501, "a pause of 1 ms"},
  };
  for (const Case& c : cases) EXPECT_EQ(host::clock_after_sleep(c.now, c.real, c.until), c.want) << c.what;
}

// The first two reads find the game's second new (each kind of read looks
// twice); each is a millisecond, and the backend is told how far its
// clock stands beyond the lead it may have over real time.
TEST_F(RealTimeRead, BusyReadsAreAMillisecondAndTheBackendKeepsPace) {
  steps.real = 0;
  read();
  read();
  EXPECT_EQ(now, 2);
  EXPECT_EQ(steps.sleeps, 0);
  EXPECT_EQ(steps.paces, (std::vector<int64_t>{1 - host::CLOCK_LEAD_MS, 2 - host::CLOCK_LEAD_MS}));
}

TEST_F(RealTimeRead, AReadWithNothingNewSleepsToTheNextSecond) {
  struct Case {
    int64_t own_wakes_every, oversleep;
    int sleeps;
    const char* what;
  } cases[] = {
      {0, 0, 1, "one sleep to the next second"},
      {250, 0, 4, "the backend's own wakes do not end the read"},
      {0, 30, 1, "a sleep that ends late: the clock stops at the second"},
  };
  for (const Case& c : cases) {
    qvtest::reset_host_input();
    host::EventFeed fresh{host::Source::Device};
    Steps s{fresh};
    s.own_wakes_every = c.own_wakes_every;
    s.oversleep = c.oversleep;
    int64_t game = 0;
    for (int i = 0; i < 3; i++) host::read_in_real_time(s, fresh, READ, game, host::VIRTUAL_START_OF_DAY_MS);
    EXPECT_EQ(game, 1000) << c.what;
    EXPECT_EQ(s.real, 1000 + c.oversleep) << c.what;
    EXPECT_EQ(s.sleeps, c.sleeps) << c.what;
    EXPECT_EQ(s.paces.size(), 2u) << c.what << ": only the busy reads keep pace";
  }
}

TEST_F(RealTimeRead, AnEventEndsTheSleepAndIsHandedOverAtItsRealTime) {
  read();
  read();
  steps.coming.push_back({300, Event{K::Move, 100, 50}});
  read();
  EXPECT_EQ(now, 300);
  EXPECT_EQ(host::mouse.x, 100);
  EXPECT_EQ(host::mouse.y, 50);
}

// A quick click arrives whole: its press is handed over at once, and the
// read that then sleeps wakes when the release's hold is over, not at the
// next second.
TEST_F(RealTimeRead, AReleaseWaitingForItsHoldEndsTheSleepWhenDue) {
  read();
  read();
  steps.coming.push_back({300, Event{K::Down, 0}});
  steps.coming.push_back({300, Event{K::Up, 0}});
  read();
  EXPECT_EQ(now, 300);
  EXPECT_EQ(host::mouse.buttons, 1);
  read();  // the press is new to this kind of read: it looks once more
  EXPECT_EQ(now, 301);
  read();
  EXPECT_EQ(now, 300 + host::EventFeed::MIN_HOLD_MS);
  EXPECT_EQ(host::mouse.buttons, 0);
  EXPECT_EQ(host::mouse.presses[0], 1);
}

}  // namespace real_time_read_test
