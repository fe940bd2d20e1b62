// What one subsystem adds to the headless dump just now, as the JSON object
// holding its fields alone ("{}" while it writes nothing).
#pragma once
#include <string>

#include "dump/json_writer.h"

namespace qvtest {

inline std::string dump_fields(void (*dump)(qv::dump::JsonWriter&)) {
  qv::dump::JsonWriter out;
  out.begin_object();
  dump(out);
  out.end_object();
  return out.text();
}

}  // namespace qvtest
