// The instruction pages' field of the headless dump.
#pragma once
#include "dump/json_writer.h"

namespace qv {

// "help": {"page": P, "screen": S} while a page is shown; nothing otherwise.
void Dump_help(dump::JsonWriter& out);

}  // namespace qv
