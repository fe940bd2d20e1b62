// The best-times table's fields of the headless dump.
#pragma once
#include "dump/json_writer.h"

namespace qv {

// "hi_score": every row's three names (UTF-8) and three times.
void Dump_scores(dump::JsonWriter& out);

}  // namespace qv
