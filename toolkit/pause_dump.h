// The pause's field of the headless dump.
#pragma once
#include <cstdint>

#include "dump/json_writer.h"

namespace qv {

// "paused": true while the cover is up. Returns 1 then: the screens under
// the cover are not on show, and write nothing of their own.
int16_t Dump_pause(dump::JsonWriter& out);

}  // namespace qv
