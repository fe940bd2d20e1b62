// How a read moves the game's clock in a backend on real time (the window,
// the page): the rule is here once, and the backend only says how it
// presents, sleeps and takes its events.
#pragma once
#include <cstdint>

#include "platform/host/backend.h"
#include "platform/host/event_feed.h"

namespace qv::host {

// A backend's own part of a read.
class ReadSteps {
 public:
  // The real clock, from the same 0 as the game's.
  virtual int64_t real_ms() = 0;
  // Everything that came since the last look is pushed into the feed.
  virtual void take_events() = 0;
  // What changed is shown, if the display is due for it at `real`.
  virtual void present_if_due(int64_t real) = 0;
  // Sleeps from `real` until something comes, or `until` at the latest
  // (sooner for the backend's own business: a frame to show, a blink).
  virtual void sleep_until(int64_t real, int64_t until) = 0;
  // A game busy reading: its clock stands `ahead` ms beyond the lead it may
  // have over real time `real` (0 or less: within it).
  virtual void keep_pace(int64_t real, int64_t ahead) = 0;

 protected:
  ~ReadSteps() = default;
};

// The game's clock `now` after a sleep, brought forward to real time: a
// millisecond at least, as every read, and never beyond `until`, when the
// game was next due (a read's, always later) or the pause ends (a pause's,
// which may be 0 ms long).
constexpr int64_t clock_after_sleep(int64_t now, int64_t real, int64_t until) {
  int64_t at = real < now + 1 ? now + 1 : real;
  return at > until ? until : at;
}

// One read of kind `what` on the game's clock `now` (the backend's own,
// moved here), whose 0 stands at start_of_day_ms in the day.
void read_in_real_time(ReadSteps& steps, EventFeed& feed, Read what, int64_t& now, int64_t start_of_day_ms);

}  // namespace qv::host
