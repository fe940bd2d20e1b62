// The screen number, the run's seed and the puzzle clock, as the dump shows
// them.
#include "frame/frame_dump.h"

#include "platform/host/services.h"
#include "toolkit/game.h"

namespace qv {

void Dump_frame(dump::JsonWriter& out) {
  out.field("game", (int)Game);
  // So that any run can be played again with --seed.
  out.field("seed", (int64_t)host::seed_value);
  out.key("clock");
  out.begin_array();
  out.value((int)Bonus_time_min);
  out.value((int)Bonus_time_sec);
  out.end_array();
}

}  // namespace qv
