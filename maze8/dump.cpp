// Dari 8 as the headless dump shows it: phase, values, the analysis once it
// is done, the count, the selected hexes and the keys' cursor while it shows.
#include "maze8/maze8_dump.h"

#include "maze8/board.h"
#include "maze8/screen.h"
#include "toolkit/key_cursor.h"
#include "toolkit/shown.h"

namespace qv {

static const char* Phase_name(void) {
  switch (Dump_dari8_phase) {
    case DARI8_BUILDING: return "building";
    case DARI8_PLAYING: return "playing";
    default: return "reveal";
  }
}

void Dump_dari8(dump::JsonWriter& out) {
  int16_t i, steps;

  if (Dump_shown_screen != SHOWN_DARI8) return;
  out.key("dari8");
  out.begin_object();
  out.field("phase", Phase_name());
  out.key("values");
  out.begin_array();
  for (i = 1; i <= HEX_COUNT; i++) out.value((int)H_VALUE[i]);
  out.end_array();
  if (Dump_dari8_analysed) {
    out.field("min_score", (int)MIN_SCORE);
    out.field("min_path_dir", (int)MIN_PATH_DIR);
    out.key("min_path");
    out.begin_array();
    steps = Min_path_steps();
    for (i = 0; i <= steps; i++) out.value((int)MIN_PATH[i]);
    out.end_array();
  }
  out.field("count", (int)SCORE);
  out.key("selected");
  out.begin_array();
  // While the board is being built the progress screen is up, not the board.
  if (Dump_dari8_phase != DARI8_BUILDING)
    for (i = 1; i <= HEX_COUNT; i++)
      if (H_SELECTED[i]) out.value((int)i);
  out.end_array();
  if (Cursor_wanted) {
    out.key("cursor");
    out.begin_array();
    out.value((int)Hex_cursor_row);
    out.value((int)Hex_cursor_col);
    out.end_array();
  }
  out.end_object();
}

}  // namespace qv
