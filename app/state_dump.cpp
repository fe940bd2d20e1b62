// The game's part of the dump: each subsystem writes its own fields.
#include "app/state_dump.h"

#include "dial10/dial10_dump.h"
#include "find9/find9_dump.h"
#include "frame/frame_dump.h"
#include "help/help_dump.h"
#include "maze8/maze8_dump.h"
#include "scores/scores_dump.h"
#include "toolkit/pause_dump.h"

namespace qv::app {

// The common fields, an instruction page when one is open, and the fields of
// the screen that holds the display (Shown_screen): each screen's routine
// writes its key only when that screen is the one.
void write_game_state(dump::JsonWriter& out) {
  Dump_frame(out);
  Dump_scores(out);
  Dump_pause(out);
  Dump_name_entry(out);
  Dump_help(out);
  Dump_dizu9(out);
  Dump_vuzo10(out);
  Dump_dari8(out);
}

}  // namespace qv::app
