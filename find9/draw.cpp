// Dizu 9's screen: the squares with their numbers, the title, clock and
// buttons.
#include "find9/find9.h"
#include "toolkit/buttons.h"
#include "toolkit/clock.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"

namespace qv {

void Draw_square(int16_t row, int16_t column) {
  int16_t x = (int16_t)(80 + 30 * column), y = (int16_t)(30 + 22 * row);
  int outline[10] = {x, y, x + 30, y, x + 30, y + 22, x, y + 22, x, y};
  char text[8];

  setcolor(1);
  fillpoly(5, outline);
  settextjustify(1, 1);
  setcolor(8);
  itoa(FIND9[column][row], text, 10);
  outtextxy(x + 15, y + 12, text);
}

void Draw_nine(void) {
  int16_t c, r;

  cleardevice();
  setfillstyle(1, UNMARKED_FILL);
  for (c = 0; c < NINE_COLUMNS; c++)
    for (r = 0; r < NINE_ROWS; r++) {
      MARK9[c][r] = 0;
      Draw_square(r, c);
    }
  Game = GAME_DIZU9;

  // Centred: the justification Draw_square left.
  setcolor(7);
  outtextxy(140, 305, "Dizu 9");
  Init_timer();
  Make_Button(BTN_HELP);
  Make_Button(BTN_CHECK);
  Make_Button(BTN_QUIT);
}

int16_t Square_marked(int16_t column, int16_t row) { return MARK9[column][row]; }

}  // namespace qv
