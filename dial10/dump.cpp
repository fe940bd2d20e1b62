// Vuzo 10's fields of the headless dump: what the dial is doing, the numbers
// of every ring slot by slot, the ring offsets and the ring the keys have
// framed.
#include "dial10/dial10_dump.h"

#include "dial10/dial.h"
#include "toolkit/key_cursor.h"
#include "toolkit/shown.h"

namespace qv {

static const char* Phase_name(int16_t phase) {
  switch (phase) {
    case DIAL_TURNING: return "turning";
    case DIAL_FLASHING: return "flashing";
    case DIAL_REVEAL: return "reveal";
    default: return "playing";
  }
}

// "turning" is a turn the player asked for; the give-up's own turns stay
// "reveal", and the flashing of a solved dial is "flashing" either way.
void Dump_vuzo10(dump::JsonWriter& out) {
  int16_t r, j;

  if (Dump_shown_screen != SHOWN_VUZO10) return;
  out.key("vuzo10");
  out.begin_object();
  out.field("phase", Phase_name(Dump_dial_phase));
  out.key("rings");
  out.begin_array();
  for (r = 1; r <= RINGS; r++) {
    out.begin_array();
    for (j = 1; j <= 4 * r; j++) out.value((int)Slot_number(r, j));
    out.end_array();
  }
  out.end_array();
  out.key("offsets");
  out.begin_array();
  for (r = 1; r <= RINGS; r++) out.value((int)Ring_count[r]);
  out.end_array();
  if (Cursor_wanted) out.field("cursor", (int)Dial_cursor_ring);  // the framed ring
  out.end_object();
}

}  // namespace qv
