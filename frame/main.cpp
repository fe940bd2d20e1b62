/*
 * Start-up comes first because the menu needs its graphics, mouse and scores.
 */
#include "frame/frame.h"

namespace qv {

int main(void) {
  Game_init();
  Opening_menu();
  Quit_game();
  return 0;
}

}  // namespace qv
