// The game's part of the dump: each subsystem writes its own fields.
#include "app/state_dump.h"

#include "dial10/dial10.h"
#include "find9/find9.h"
#include "frame/frame_dump.h"
#include "help/help_dump.h"
#include "maze8/dump.h"
#include "scores/scores_dump.h"

namespace qv::app {

void write_game_state(dump::JsonWriter& out) {
  Dump_frame(out);
  Dump_scores(out);
  Dump_help(out);
  Dump_dizu9(out);
  Dump_vuzo10(out);
  Dump_dari8(out);
  // Each puzzle and the instruction pages add their own here, each writing
  // its key only while it is on the screen.
}

}  // namespace qv::app
