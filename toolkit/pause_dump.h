// The pause's field of the headless dump.
#pragma once
#include <cstdint>

#include "dump/json_writer.h"

namespace qv {

// "paused": true while the cover is up (which then holds the display, so the
// screen under it writes nothing of its own).
void Dump_pause(dump::JsonWriter& out);

}  // namespace qv
