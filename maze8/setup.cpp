// Building a Dari 8 board: dimensions, values, the quick stage while the menu
// is still up, then the exhaustive stage on the "Setting up Maze..." screen.
#include "maze8/board.h"
#include "maze8/screen.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"
#include "toolkit/shown.h"

namespace qv {

int16_t Dump_dari8_phase;
int16_t Dump_dari8_analysed;

static void Progress_text(int16_t percent) {
  char text[12];
  text[0] = '%';
  text[1] = ' ';
  itoa(percent, text + 2, 10);
  outtextxy(320, 190, text);
}

void Show_progress(int16_t rows_done) {
  int16_t p = rows_done;
  int segment[10] = {200 + 20 * p, 161, 220 + 20 * p, 161, 220 + 20 * p, 179, 200 + 20 * p, 179, 200 + 20 * p, 161};

  setcolor(0);
  Progress_text((int16_t)((p - 1) * 10));  // erases the previous figure
  fillpoly(5, segment);                    // light cyan, outlined in 0
  setcolor(15);
  Progress_text((int16_t)(p * 10));
}

void Check_all_paths(void) {
  setfillstyle(1, 11);
  Exhaustive_paths(Show_progress);
}

void Hex_setuper(void) {
  Dump_dari8_phase = DARI8_BUILDING;
  Dump_shown_screen = SHOWN_DARI8;
  Dump_dari8_analysed = 0;
  settextjustify(1, 1);
  settextstyle(0, 0, 1);
  setcolor(8);
  Game = GAME_DARI8;
  num[0] = HEX_ROWS;
  num[1] = HEX_COLS;
  XOFF = 85;
  YOFF = 40;
  Number_hex();
  Check_short_paths();  // the opening menu is still on the screen

  cleardevice();
  setcolor(15);
  settextjustify(1, 1);
  settextstyle(1, 0, 3);
  outtextxy(320, 100, "Setting up Maze...");
  settextstyle(0, 0, 1);
  outtextxy(320, 140, "Percent Complete:");
  rectangle(218, 159, 422, 180);

  Check_all_paths();
  Dump_dari8_analysed = 1;
}

}  // namespace qv
