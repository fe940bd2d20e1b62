// The polling wait shared by the menu and the puzzles.
#include "toolkit/wait.h"

#include "toolkit/clock.h"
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

void Wait_key_or_click(void) {
  while (kbhit()) getch();
  while (!kbhit() && m_keyprs(0) == 0) {
  }
}

}  // namespace qv
