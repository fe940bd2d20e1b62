// Vuzo 10, the dial of four rotating rings: what the menu calls.
#pragma once
#include "dump/json_writer.h"

namespace qv {

// One game: a new scrambled dial, play until solved or given up; returns to
// the menu, which draws itself again.
void Dial_10(void);

// The "vuzo10" fields of the headless dump, written while the dial is shown.
void Dump_vuzo10(dump::JsonWriter& out);

}  // namespace qv
