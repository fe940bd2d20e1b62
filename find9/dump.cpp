// Dizu 9's fields of the headless dump: the numbers, the marks and the keys'
// cursor while it shows.
#include "find9/find9_dump.h"

#include "find9/find9.h"
#include "toolkit/key_cursor.h"
#include "toolkit/shown.h"

namespace qv {

void Dump_dizu9(dump::JsonWriter& out) {
  int16_t c, r;

  if (Dump_shown_screen != SHOWN_DIZU9) return;
  out.key("dizu9");
  out.begin_object();
  out.field("phase", Dump_nine_phase == NINE_REVEAL ? "reveal" : "playing");
  out.key("values");
  out.begin_array();
  for (r = 0; r < NINE_ROWS; r++) {
    out.begin_array();
    for (c = 0; c < NINE_COLUMNS; c++) out.value((int)FIND9[c][r]);
    out.end_array();
  }
  out.end_array();
  out.key("marked");
  out.begin_array();
  for (r = 0; r < NINE_ROWS; r++) {
    out.begin_array();
    for (c = 0; c < NINE_COLUMNS; c++) out.value((int)Square_marked(c, r));
    out.end_array();
  }
  out.end_array();
  if (Cursor_wanted) {
    out.key("cursor");
    out.begin_array();
    out.value((int)Nine_cursor_row);
    out.value((int)Nine_cursor_column);
    out.end_array();
  }
  out.end_object();
}

}  // namespace qv
