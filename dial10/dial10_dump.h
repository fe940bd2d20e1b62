// Vuzo 10's fields of the headless dump.
#pragma once
#include "dump/json_writer.h"

namespace qv {

// "vuzo10" while the dial is on the screen.
void Dump_vuzo10(dump::JsonWriter& out);

}  // namespace qv
