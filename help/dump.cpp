// The instruction pages' field of the headless dump.
#include "help/help_dump.h"
#include "help/pages.h"

namespace qv {

void Dump_help(dump::JsonWriter& out) {
  if (Dump_help_screen == 0) return;
  out.key("help");
  out.begin_object();
  out.field("page", (int)Dump_help_page);
  out.field("screen", (int)Dump_help_screen);
  out.end_object();
}

}  // namespace qv
