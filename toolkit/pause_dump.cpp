// The pause as the dump shows it.
#include "toolkit/pause_dump.h"

#include "toolkit/pause.h"

namespace qv {

int16_t Dump_pause(dump::JsonWriter& out) {
  if (!Paused) return 0;
  out.field("paused", true);
  return 1;
}

}  // namespace qv
