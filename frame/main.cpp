// The program's run: start-up, the opening menu, the farewell.
#include "frame/frame.h"
#include "scores/hi_score.h"

namespace qv {

int main(void) {
  Game_init();
  Opening_menu();
  // A time a save refused earlier (another game's save in the way, say)
  // gets its last chance.
  Save_unsaved_times(false);
  Quit_game();
  return 0;
}

}  // namespace qv
