// The screen number, the run's seed and the puzzle clock, as the dump shows
// them, and the menu's focus while it shows.
#include "frame/frame_dump.h"

#include "frame/menu_keys.h"
#include "platform/host/services.h"
#include "toolkit/buttons.h"
#include "toolkit/game.h"
#include "toolkit/key_cursor.h"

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
  if (Game == GAME_MENU && Cursor_wanted) out.field("focus", Button_name[Menu_focus_button()]);
}

}  // namespace qv
