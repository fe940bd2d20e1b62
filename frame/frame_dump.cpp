// The screen number and the puzzle clock, as the dump shows them.
#include "frame/frame_dump.h"

#include "toolkit/game.h"

namespace qv {

void Dump_frame(dump::JsonWriter& out) {
  out.field("game", (int)Game);
  out.key("clock");
  out.begin_array();
  out.value((int)Bonus_time_min);
  out.value((int)Bonus_time_sec);
  out.end_array();
}

}  // namespace qv
