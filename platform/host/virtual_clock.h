// The game's clock in every backend: milliseconds since the program
// started that move only when the backend moves them, at the program's
// input reads and pauses. The headless runner and the tests move it by
// rule alone; the window and the page also bring it forward to real time
// when a read sleeps, so that a recording of their reads replays exactly.
#pragma once
#include <cstdint>

#include "platform/host/backend.h"

namespace qv::host {

// 0 ms reads 12:00:00.00 on 2026-01-01 (UTC) for time(), and 12:00:00.00
// for gettime unless the backend starts its day elsewhere.
constexpr int64_t VIRTUAL_START_CALENDAR_TIME = 1767268800;
constexpr int64_t VIRTUAL_START_OF_DAY_MS = 12 * 3600 * 1000;
constexpr int64_t DAY_MS = 24LL * 3600 * 1000;

// How far a window's or a page's clock may run ahead of real time: the few
// reads a change sets off go on at once, a game spinning its loop waits.
constexpr int64_t CLOCK_LEAD_MS = 4;

// The time of day `now` ms after a start at start_of_day_ms (ms after
// midnight).
TimeOfDay time_of_day_at(int64_t start_of_day_ms, int64_t now);
// The seconds counted from the midnight before the start: what changes when
// the seconds of the time of day change.
inline int64_t second_at(int64_t start_of_day_ms, int64_t now) { return (start_of_day_ms + now) / 1000; }
// The first time after `now` at which the seconds change.
inline int64_t next_second_after(int64_t start_of_day_ms, int64_t now) {
  return (second_at(start_of_day_ms, now) + 1) * 1000 - start_of_day_ms;
}

class VirtualClockBackend : public Backend {
 public:
  int64_t now_ms() override { return now_; }
  int64_t start_of_day_ms() override { return start_of_day_ms_; }
  TimeOfDay time_of_day() override { return time_of_day_at(start_of_day_ms_, now_); }
  int64_t calendar_time() override { return VIRTUAL_START_CALENDAR_TIME + now_ / 1000; }

 protected:
  int64_t now_ = 0;  // virtual milliseconds since the start
  int64_t start_of_day_ms_ = VIRTUAL_START_OF_DAY_MS;
};

}  // namespace qv::host
