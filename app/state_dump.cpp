// The game's part of the dump: each subsystem writes its own fields.
#include "app/state_dump.h"

#include "frame/frame_dump.h"
#include "help/help_dump.h"
#include "scores/scores_dump.h"
#include "toolkit/pause_dump.h"
#include "toolkit/puzzles.h"

namespace qv::app {

// The common fields, an instruction page when one is open, and the fields of
// the screen that holds the display (Dump_shown_screen): each screen's routine
// writes its key only when that screen is the one.
void write_game_state(dump::JsonWriter& out) {
  Dump_frame(out);
  Dump_scores(out);
  Dump_pause(out);
  Dump_name_entry(out);
  Dump_help(out);
  for (const Puzzle_entry& puzzle : PUZZLES) puzzle.dump(out);
}

}  // namespace qv::app
