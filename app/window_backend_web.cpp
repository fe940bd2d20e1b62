// The browser build plays on the page's canvas.
#include <sys/stat.h>

#include "app/run_game.h"
#include "app/window_backend.h"
#include "platform/web/web_backend.h"
#include "scores/hi_score.h"
#include "scores/save_place.h"
#include "toolkit/buttons.h"
#include "toolkit/game.h"
#include "toolkit/wait.h"

namespace qv::app {

namespace {
// A puzzle waiting for a press: its board is the page above the buttons' row.
int aim_rows() { return Puzzle_waiting ? Button[BTN_CLEAR][1] : 0; }

bool in_puzzle() { return Game != GAME_MENU; }
}  // namespace

std::unique_ptr<host::Backend> window_backend(bool /*fullscreen: the page has its own button*/) {
  Set_save_in_browser();  // what the instruction page and the farewell tell
  return web::make_backend(SAVE_FILE_NAME, {taking_name, aim_rows, in_puzzle});
}

// The wasm runtime starts with a umask of 0777, so every file made (the
// best-times file) would have no permissions at all and could not be read
// back; give it the umask a shell would.
void prepare_runtime() { umask(022); }

}  // namespace qv::app
