// The best-times table as the dump shows it, and the name entry while it is
// on the screen.
#include "scores/scores_dump.h"

#include <cstring>

#include "charset/cp437.h"
#include "scores/hi_score.h"
#include "scores/name_entry.h"
#include "toolkit/shown.h"

namespace qv {

void Dump_scores(dump::JsonWriter& out) {
  out.key("hi_score");
  out.begin_array();
  for (int r = 0; r < SCORE_ROWS; r++) {
    const Score_row& row = hi_score[r];
    out.begin_object();
    out.key("names");
    out.begin_array();
    // A name read from the file need not end in a NUL: at most 12 bytes.
    for (int p = 0; p < 3; p++) {
      const char* name = row.best_name[p];
      out.value(charset::cp437_to_utf8(reinterpret_cast<const uint8_t*>(name), strnlen(name, sizeof row.best_name[p])));
    }
    out.end_array();
    out.key("times");
    out.begin_array();
    for (int p = 0; p < 3; p++) out.value((int)row.best_time[p]);
    out.end_array();
    out.end_object();
  }
  out.end_array();
}

void Dump_name_entry(dump::JsonWriter& out) {
  // Once the entry is done its screen may stay up a while, with no fields.
  if (Dump_shown_screen != SHOWN_NAME_ENTRY || Entry_phase == ENTRY_OFF) return;
  out.key("name_entry");
  out.begin_object();
  out.field("phase", Entry_phase == ENTRY_NOT_SAVED         ? "not saved"
                     : Entry_phase == ENTRY_REPLAY_NOT_KEPT ? "replay not kept"
                                                            : "typing");
  out.field("column", (int)Entry_column);
  out.field("place", (int)Entry_place);
  out.field("name", charset::cp437_to_utf8(reinterpret_cast<const uint8_t*>(Entry_name), (size_t)Entry_length));
  out.end_object();
}

}  // namespace qv
