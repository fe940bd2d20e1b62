// The best-times table's fields of the headless dump.
#pragma once
#include "dump/json_writer.h"

namespace qv {

// "hi_score": every row's three names (UTF-8) and three times.
void Dump_scores(dump::JsonWriter& out);
// While a name is being entered, "name_entry": its phase ("typing", or "not
// saved" while the failure is told), column, place (row) and the name so far.
void Dump_name_entry(dump::JsonWriter& out);

}  // namespace qv
