// Dizu 9's fields of the headless dump.
#pragma once
#include "dump/json_writer.h"

namespace qv {

// "dizu9" while the board is on the screen.
void Dump_dizu9(dump::JsonWriter& out);

}  // namespace qv
