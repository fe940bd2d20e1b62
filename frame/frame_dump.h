// The frame's fields of the headless dump.
#pragma once
#include "dump/json_writer.h"

namespace qv {

// "game", "seed" and "clock" [minutes, seconds]; on the menu, "focus", the
// label of the button the keys' focus frames, while it shows.
void Dump_frame(dump::JsonWriter& out);

}  // namespace qv
