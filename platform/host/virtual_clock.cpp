// The virtual clock's time of day, from the start of its day on.
#include "platform/host/virtual_clock.h"

namespace qv::host {

TimeOfDay VirtualClockBackend::time_of_day() {
  int64_t t = start_of_day_ms_ + now_;
  return TimeOfDay{int(t / 3600000 % 24), int(t / 60000 % 60), int(t / 1000 % 60), int(t / 10 % 100)};
}

}  // namespace qv::host
