// Keyboard play: whether keys act at all, the key that stands for a click
// somewhere, and the keys every puzzle shares.
// DEPARTURE: keys play the game too (DEPARTURES.md, Keyboard play).
#include "toolkit/keys.h"

#include "platform/host/services.h"
#include "toolkit/buttons.h"
#include "toolkit/key_cursor.h"
#include "toolkit/mouse.h"

namespace qv {

int16_t Keys_in_play(void) { return host::dos ? 0 : 1; }

// The position the press is judged at, as m_readloc would leave it; the next
// wait reads the pointer's own again.
int16_t Key_press_at(int16_t x, int16_t y) {
  mse_xin = x;
  mse_yin = y;
  return 1;
}

int16_t Key_press_button(int16_t number) {
  if (number < 0 || number >= BUTTON_COUNT) return 1;
  return Key_press_at((int16_t)((Button[number][0] + Button[number][2]) / 2),
                      (int16_t)((Button[number][1] + Button[number][3]) / 2));
}

int16_t Puzzle_key(int16_t key) {
  switch (Key_capital(key)) {
    case 'C': return Key_press_button(BTN_CHECK);
    case 'H': return Key_press_button(BTN_HELP);
    case 'Q':
      Cursor_drop();  // the game is over
      return Key_press_button(BTN_QUIT);
    default: return 0;
  }
}

}  // namespace qv
