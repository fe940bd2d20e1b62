// The game clock's time of day, from the start of its day on.
#include "platform/host/virtual_clock.h"

namespace qv::host {

TimeOfDay time_of_day_at(int64_t start_of_day_ms, int64_t now) {
  int64_t t = (start_of_day_ms + now) % DAY_MS;
  return TimeOfDay{int(t / 3600000), int(t / 60000 % 60), int(t / 1000 % 60), int(t / 10 % 100)};
}

}  // namespace qv::host
