// A backend clock that moves only when the backend moves it: what the unit
// tests, the headless runner and the tests' scripted backend run on.
#pragma once
#include <cstdint>

#include "platform/host/backend.h"

namespace qv::host {

// 0 ms reads 12:00:00.00 on 2026-01-01 (UTC) for time(), and 12:00:00.00
// for gettime unless the backend starts its day elsewhere.
constexpr int64_t VIRTUAL_START_CALENDAR_TIME = 1767268800;
constexpr int64_t VIRTUAL_START_OF_DAY_MS = 12 * 3600 * 1000;

class VirtualClockBackend : public Backend {
 public:
  int64_t now_ms() override { return now_; }
  TimeOfDay time_of_day() override;
  int64_t calendar_time() override { return VIRTUAL_START_CALENDAR_TIME + now_ / 1000; }

 protected:
  int64_t now_ = 0;  // virtual milliseconds since the start
  int64_t start_of_day_ms_ = VIRTUAL_START_OF_DAY_MS;
};

}  // namespace qv::host
