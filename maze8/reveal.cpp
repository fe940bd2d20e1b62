// Giving up a Dari 8 board: the cheapest path found when it was built is
// drawn as a selection, its cost in the count, until a click or a key.
#include "maze8/board.h"
#include "maze8/screen.h"
#include "toolkit/kit.h"
#include "toolkit/wait.h"

namespace qv {

void Show_hex(int16_t index) {
  if (index < 1 || index > HEX_COUNT) return;
  H_SELECTED[index] = 1;
  setfillstyle(1, HEX_SELECTED);
  settextjustify(1, 1);
  settextstyle(0, 0, 1);
  setcolor(8);
  Draw_hex_labelled(index);
}

void Find_best_path(void) {
  int16_t i, far;

  Dump_dari8_phase = DARI8_REVEAL;
  Hex_clear();
  SCORE = 0;
  Show_score(1, MIN_SCORE);

  if (MIN_PATH_DIR == PATH_RIGHT_TO_LEFT) {
    Cur_hex = (int16_t)((MIN_PATH[0] + 1) * HEX_COLS);
    far = 0;
  } else {
    Cur_hex = (int16_t)(MIN_PATH[0] * HEX_COLS + 1);
    far = LAST_COL;
  }
  Show_hex(Cur_hex);
  Last_dir = MIN_PATH_DIR;
  for (i = 1; i <= 40; i++) {
    Show_hex(Get_next(MIN_PATH[i]));
    if (Cur_hex == 0 || Col[Cur_hex] == far) break;
  }

  setcolor(15);
  settextjustify(1, 1);
  outtextxy(320, 300, "CLICK TO CONTINUE");
  rectangle(240, 290, 400, 310);

  Wait_key_or_click();
}

}  // namespace qv
