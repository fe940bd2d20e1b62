// A read in the window or the page: a millisecond of the game's clock, or a
// sleep brought forward to real time.
#include "platform/host/real_time_read.h"

#include "platform/host/virtual_clock.h"

namespace qv::host {

// Every read is a millisecond of the game's clock, as in the headless
// runner, and never ahead of real time. A read that finds nothing new
// sleeps, until an event comes or the game is next due, and the game's
// clock is then brought forward to real time, no further than that (a
// frame to show may wake it sooner). So the clock keeps to real time, a
// little behind after a pause or a long drawing, and the recorder can say
// how a replay's reads would go.
// DEPARTURE: no busy waiting; a read sleeps only when nothing has changed (DEPARTURES.md, Today's machines).
void read_in_real_time(ReadSteps& steps, EventFeed& feed, Read what, int64_t& now, int64_t start_of_day_ms) {
  steps.take_events();
  int64_t next_second = next_second_after(start_of_day_ms, now);
  if (feed.begin_read(what, now, second_at(start_of_day_ms, now), next_second)) {
    // Until the game's next second, or the moment something waiting in
    // the feed falls due (a release for its press to have been seen, the
    // pointer's next move), or something else comes that the game can be
    // handed; frames are shown meanwhile, and a wake for anything the game
    // cannot see (a frame, a key let go, the window's own business) does
    // not end the read.
    int64_t until = next_second;
    for (;;) {
      int64_t due = feed.next_due();
      if (due > now && due < until) until = due;
      steps.present_if_due(steps.real_ms());
      // The time is taken after presenting, which can take a while.
      int64_t real = steps.real_ms();
      if (real >= until) break;
      steps.sleep_until(real, until);
      steps.take_events();
      if (feed.ready(clock_after_sleep(now, steps.real_ms(), until))) break;
    }
    now = clock_after_sleep(now, steps.real_ms(), until);
  } else {
    now += 1;
    // A game busy reading (a button held on the menu spins its loop) must
    // not run its clock ahead of real time; the few reads after a change
    // go on at once.
    int64_t real = steps.real_ms();
    steps.keep_pace(real, now - real - CLOCK_LEAD_MS);
  }
  feed.take(now, what);
  feed.end_read(what, now, second_at(start_of_day_ms, now));
}

}  // namespace qv::host
