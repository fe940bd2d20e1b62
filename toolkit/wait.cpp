// The polling wait shared by the menu and the puzzles.
#include "toolkit/wait.h"

#include "toolkit/clock.h"
#include "toolkit/key_cursor.h"
#include "toolkit/keys.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"

namespace qv {

int16_t Puzzle_waiting = 0;

int16_t Wait_press(int16_t clock) {
  int16_t buttons;

  Puzzle_waiting = clock == WAIT_CLOCK;
  m_showcur();
  do {
    m_readloc();
    if (clock == WAIT_CLOCK) Show_time(1);
    buttons = m_keyprs(0);
  } while (buttons == 0);
  Puzzle_waiting = 0;
  m_hidecur();
  return buttons;
}

// The loop reads the position and the buttons in turn, as Wait_press does,
// and only looks whether those reads took in a key: a read of its own would
// come between the position and the buttons, and a press could then be
// judged where the pointer was a movement before.
// DEPARTURE: keys play the game too (DEPARTURES.md, Keyboard play).
int16_t Wait_press_or_key(int16_t clock) {
  int16_t x = 0, y = 0, first = 1;

  if (!Keys_in_play()) {
    Wait_press(clock);
    return 0;
  }
  Puzzle_waiting = clock == WAIT_CLOCK;
  Cursor_show();
  m_showcur();
  for (;;) {
    m_readloc();
    if (first) {
      x = mse_xin;
      y = mse_yin;
      first = 0;
    } else if (Cursor_drawn && (mse_xin != x || mse_yin != y)) {
      // The player has gone over to the mouse.
      m_hidecur();
      Cursor_drop();
      m_showcur();
    }
    if (clock == WAIT_CLOCK) Show_time(1);
    if (m_keyprs(0) != 0) break;
    if (key_pending()) {
      Puzzle_waiting = 0;
      m_hidecur();
      return getkey();
    }
  }
  Puzzle_waiting = 0;
  m_hidecur();
  // Nothing a press reads may be under the frame.
  Cursor_drop();
  return 0;
}

void Wait_key_or_click(void) {
  while (kbhit()) getch();
  while (!kbhit() && m_keyprs(0) == 0) {
  }
  // With keys in play the key would go on to act on the screen that comes
  // next: it is taken here. The DOS program left it for nobody to read.
  // DEPARTURE: the key that ends a wait is taken (DEPARTURES.md, Keyboard play).
  if (Keys_in_play() && kbhit()) getkey();
}

}  // namespace qv
