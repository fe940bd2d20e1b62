// The best-times table as the dump shows it.
#include "scores/scores_dump.h"

#include <cstring>

#include "dump/cp437.h"
#include "scores/hi_score.h"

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
      out.value(dump::cp437_to_utf8(reinterpret_cast<const uint8_t*>(name), strnlen(name, sizeof row.best_name[p])));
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

}  // namespace qv
