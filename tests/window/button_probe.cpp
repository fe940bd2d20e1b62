// The game's start-up and one menu button ("Dizu 9") in the real window,
// pressed as often as anyone likes: the window tests and the press timing
// benchmark hold it and watch its bevel. With "clock" a puzzle's clock runs
// as in a puzzle's polling loop and while the button is held. The key "2"
// presses it too, as on the menu, for the key's timing beside a click's.
#include <cstring>

#include "frame/frame.h"
#include "platform/host/host.h"
#include "platform/sdl/sdl_backend.h"
#include "toolkit/buttons.h"
#include "toolkit/clock.h"
#include "toolkit/game.h"
#include "toolkit/keys.h"
#include "toolkit/kit.h"
#include "toolkit/wait.h"

int main(int argc, char** argv) {
  bool clock = argc > 1 && !std::strcmp(argv[1], "clock");
  std::unique_ptr<qv::host::Backend> window = qv::sdl::make_backend({});
  qv::host::set_backend(window.get());
  qv::Game_init();
  qv::cleardevice();
  qv::Make_Button(qv::BTN_DIZU9);
  if (clock) {
    qv::Init_timer();
    qv::Game = qv::GAME_DIZU9;
  }
  // Ends when the window is closed.
  for (;;) {
    int16_t key = qv::Wait_press_or_key(clock ? qv::WAIT_CLOCK : qv::WAIT_NO_CLOCK);
    if (key != 0 && !(key == '2' && qv::Key_press_button(qv::BTN_DIZU9))) continue;
    qv::Check_button(qv::BTN_DIZU9);
  }
}
