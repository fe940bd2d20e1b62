// The Dari 8 screen: the field of hexes with their values, the count panel,
// the title and the four buttons; unselecting every hex at once.
#include "maze8/board.h"
#include "maze8/maze8.h"
#include "maze8/screen.h"
#include "toolkit/buttons.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"

namespace qv {

static void Write_value(int16_t index) {
  char text[8];
  int16_t r = Row[index], c = Col[index];
  outtextxy(Anchor_x(c) + 19, Anchor_y(r, c) + 1, itoa(H_VALUE[index], text, 10));
}

void Draw_hex_labelled(int16_t index) {
  int16_t r = Row[index], c = Col[index];
  Draw_hex(Anchor_x(c), Anchor_y(r, c));
  Write_value(index);
}

void Lable_hex(void) {
  int16_t r, c;

  settextjustify(1, 1);
  settextstyle(0, 0, 1);
  setcolor(8);
  for (r = 0; r < HEX_ROWS; r++)
    for (c = 0; c < HEX_COLS; c++) Write_value((int16_t)(r * HEX_COLS + c + 1));
}

void Draw_hex_patt(void) {
  int16_t r, c;

  setcolor(1);
  setfillstyle(1, HEX_UNSELECTED);
  // Later hexes overwrite the edges they share with earlier ones.
  for (r = 0; r < HEX_ROWS; r++)
    for (c = 0; c < HEX_COLS; c++) {
      H_SELECTED[r * HEX_COLS + c + 1] = 0;
      Draw_hex(Anchor_x(c), Anchor_y(r, c));
    }
  Lable_hex();
}

void Show_score(int16_t mode, int16_t value) {
  switch (mode) {
    case 0:
      setcolor(7);
      rectangle(80, 300, 200, 345);
      gotoxy(13, 23);
      printf("Count:");
      gotoxy(13, 24);
      printf("Bonus:");
      SCORE = 0;
      Bonus_time_sec = 0;
      Bonus_time_min = 0;
      break;
    case 1: SCORE = (int16_t)(SCORE + value); break;
    case 2: SCORE = (int16_t)(SCORE - value); break;
    default: return;
  }
  gotoxy(20, 23);
  printf("%4d", SCORE);
  gotoxy(1, 1);
  // What the play loop and its neighbours draw with afterwards.
  settextjustify(1, 1);
  settextstyle(0, 0, 1);
  setcolor(8);
}

// Only the selected hexes are drawn again.
void Hex_clear(void) {
  int16_t i;

  setcolor(8);
  setfillstyle(1, HEX_UNSELECTED);
  for (i = 1; i <= HEX_COUNT; i++)
    if (H_SELECTED[i]) {
      H_SELECTED[i] = 0;
      Draw_hex_labelled(i);
    }
  Show_score(2, SCORE);
}

void Hex_screen(void) {
  int16_t number;

  Hex_setuper();
  cleardevice();
  settextjustify(1, 1);
  settextstyle(0, 0, 1);
  setcolor(8);
  Draw_hex_patt();
  Show_score(0, 0);
  settextjustify(1, 1);
  setcolor(7);
  outtextxy(140, 290, "Dari 8");
  settextjustify(1, 1);
  settextstyle(0, 0, 1);
  setcolor(8);
  Button_data();
  for (number = BTN_CLEAR; number <= BTN_QUIT; number++) Make_Button(number);
  Dump_dari8_phase = DARI8_PLAYING;
}

}  // namespace qv
