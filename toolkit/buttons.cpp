// The numbered buttons: one table of rectangles and labels, a raised drawing,
// a hit test and the press animation that lasts until the mouse is released.
#include "toolkit/buttons.h"

#include <cstring>

#include "toolkit/clock.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"

namespace qv {

int16_t Button[BUTTON_COUNT][4];
char Button_name[BUTTON_COUNT][20];

// Character 25 is the down arrow of the PC character set; on the ring
// buttons it sits at the end nearer the middle of the screen.
#define ARROW "\x19"

static void Set_button(int16_t number, const char* name, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  Button[number][0] = left;
  Button[number][1] = top;
  Button[number][2] = right;
  Button[number][3] = bottom;
  std::strncpy(Button_name[number], name, sizeof Button_name[number] - 1);
  Button_name[number][sizeof Button_name[number] - 1] = '\0';
}

void Button_data(void) {
  Set_button(1, "Clear", 280, 325, 360, 345);
  Set_button(2, "Help", 370, 325, 450, 345);
  Set_button(3, "Check", 460, 325, 540, 345);
  Set_button(4, "Quit", 550, 325, 630, 345);

  Set_button(5, "Ring One " ARROW, 30, 85, 140, 110);
  Set_button(6, ARROW " Ring One", 500, 85, 610, 110);
  Set_button(7, "Ring Two " ARROW, 20, 120, 130, 145);
  Set_button(8, ARROW " Ring Two", 510, 120, 620, 145);
  Set_button(9, "Ring Three " ARROW, 20, 155, 130, 180);
  Set_button(10, ARROW " Ring Three", 510, 155, 620, 180);
  Set_button(11, "Ring Four " ARROW, 30, 190, 140, 215);
  Set_button(12, ARROW " Ring Four", 500, 190, 610, 215);

  Set_button(21, "Instructions", 400, 323, 510, 343);
  Set_button(22, "Quit", 520, 323, 630, 343);
  Set_button(23, "Dari 8", 105, 120, 215, 145);
  Set_button(24, "Dizu 9", 265, 120, 375, 145);
  Set_button(25, "Vuzo 10", 425, 120, 535, 145);
}

static bool Known_button(int16_t number) { return number >= 0 && number < BUTTON_COUNT; }

// The label's reference point, halves rounded toward zero.
static int Label_x(int16_t number) { return (Button[number][0] + Button[number][2]) / 2; }
static int Label_y(int16_t number) { return (Button[number][1] + Button[number][3]) / 2 + 1; }

// Top and left bands white, bottom and right bands in shadow.
static void Raised_bevel(int L, int T, int R, int B) {
  setcolor(15);
  line(L + 1, T + 1, R - 1, T + 1);
  line(L + 1, T + 1, L + 1, B - 1);
  line(L + 2, T + 2, R - 2, T + 2);
  line(L + 2, T + 2, L + 2, B - 2);
  setcolor(8);
  line(L + 1, B - 1, R - 1, B - 1);
  line(R - 1, T + 1, R - 1, B - 1);
  line(L + 2, B - 2, R - 2, B - 2);
  line(R - 2, T + 2, R - 2, B - 2);
}

// Shadow on top and left, a thin white line along the bottom and right.
static void Sunken_bevel(int L, int T, int R, int B) {
  setcolor(8);
  line(L + 1, T + 1, R - 1, T + 1);
  line(L + 1, T + 1, L + 1, B - 1);
  line(L + 2, T + 2, R - 2, T + 2);
  line(L + 2, T + 2, L + 2, B - 2);
  setcolor(15);
  line(L + 2, B - 1, R - 1, B - 1);
  line(R - 1, T + 2, R - 1, B - 1);
}

// Both bevel bands back to the face colour.
static void Flat_bevel(int L, int T, int R, int B) {
  setcolor(7);
  rectangle(L + 1, T + 1, R - 1, B - 1);
  rectangle(L + 2, T + 2, R - 2, B - 2);
}

void Make_Button(int16_t number) {
  if (!Known_button(number)) return;
  int L = Button[number][0], T = Button[number][1], R = Button[number][2], B = Button[number][3];
  int face[10] = {L, T, R, T, R, B, L, B, L, T};

  setcolor(1);
  setfillstyle(1, 7);
  settextjustify(1, 1);
  fillpoly(5, face);
  Raised_bevel(L, T, R, B);
  setcolor(1);
  outtextxy(Label_x(number), Label_y(number), Button_name[number]);
}

int16_t Check_button(int16_t number) {
  if (!Known_button(number)) return 0;
  if (mse_xin >= Button[number][0] && mse_xin <= Button[number][2] && mse_yin >= Button[number][1] &&
      mse_yin <= Button[number][3]) {
    Button_move(number);
    return number;
  }
  return 0;
}

void Button_move(int16_t number) {
  if (!Known_button(number)) return;
  int L = Button[number][0], T = Button[number][1], R = Button[number][2], B = Button[number][3];
  int cx = Label_x(number), cy = Label_y(number);

  // Down: the label moves one pixel right and down, the bevel sinks.
  setcolor(7);
  settextjustify(1, 1);
  outtextxy(cx, cy, Button_name[number]);
  setcolor(1);
  outtextxy(cx + 1, cy + 1, Button_name[number]);
  Flat_bevel(L, T, R, B);
  delay(45);
  Sunken_bevel(L, T, R, B);
  delay(100);

  // Held: a puzzle's clock keeps running; the pointer is already hidden.
  do {
    if (Game != GAME_MENU) Show_time(2);
  } while (m_keyprs(0) != 0);

  // Up again, exactly as Make_Button left it.
  Flat_bevel(L, T, R, B);
  delay(45);
  Raised_bevel(L, T, R, B);
  setcolor(7);
  outtextxy(cx + 1, cy + 1, Button_name[number]);
  setcolor(1);
  outtextxy(cx, cy, Button_name[number]);
}

}  // namespace qv
