// The pause as the dump shows it.
#include "toolkit/pause_dump.h"

#include "toolkit/pause.h"

namespace qv {

void Dump_pause(dump::JsonWriter& out) {
  if (Dump_paused) out.field("paused", true);
}

}  // namespace qv
