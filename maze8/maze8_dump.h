// Dari 8's fields of the headless dump.
#pragma once
#include "dump/json_writer.h"

namespace qv {

// "dari8", only while a Dari 8 screen is up.
void Dump_dari8(dump::JsonWriter& out);

}  // namespace qv
