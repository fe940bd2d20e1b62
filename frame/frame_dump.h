// The frame's fields of the headless dump.
#pragma once
#include "dump/json_writer.h"

namespace qv {

// "game", "seed" and "clock" [minutes, seconds].
void Dump_frame(dump::JsonWriter& out);

}  // namespace qv
