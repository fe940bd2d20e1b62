// A game of Dari 8: clicks select and unselect hexes, and the four buttons
// clear, explain, check or give up.
#include "help/help.h"
#include "maze8/board.h"
#include "maze8/maze8.h"
#include "maze8/screen.h"
#include "scores/hi_score.h"
#include "toolkit/buttons.h"
#include "toolkit/clock.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"
#include "toolkit/shown.h"
#include "toolkit/wait.h"

namespace qv {

static constexpr int16_t GAME_OVER = 2;

// The hex around a press: the first, row by row, whose label point lies
// within about 14 pixels. 0 for none.
static int16_t Hex_near(int16_t px, int16_t py) {
  int16_t r, c, dx, dy;

  for (r = 0; r < HEX_ROWS; r++)
    for (c = 0; c < HEX_COLS; c++) {
      dx = (int16_t)(Anchor_x(c) + 19 - px);
      dy = (int16_t)(Anchor_y(r, c) + 1 - py);
      if (dx < -20 || dx > 20 || dy < -10 || dy > 10) continue;
      if (dx * dx + dy * dy < 200) return (int16_t)(r * HEX_COLS + c + 1);
    }
  return 0;
}

// The hex whose interior holds the point (outlines belong to none).
static int16_t Hex_holding(int16_t x, int16_t y) {
  int16_t r, c, ax, ay, h;

  for (r = 0; r < HEX_ROWS; r++)
    for (c = 0; c < HEX_COLS; c++) {
      ax = Anchor_x(c);
      ay = Anchor_y(r, c);
      h = (int16_t)(y > ay ? y - ay : ay - y);
      if (h < 10 && h < x - ax && h < ax + 37 - x) return (int16_t)(r * HEX_COLS + c + 1);
    }
  return 0;
}

// The DOS rule for a press on the board is what the screen shows there: the
// colour under the pointer, looked for below digits and redrawn outlines
// (colour 8), decides whether the press toggles anything and which way; a
// press that reads neither fill does nothing, wherever it lies. Kept in
// this one routine so that play keeps that rule while the selection itself
// lives in H_SELECTED.
int16_t Hex_under_press(int16_t px, int16_t py, int16_t* shows_selected) {
  int16_t y = py, index, held;
  unsigned c;

  // DEPARTURE: the look below stops at the bottom of the screen (DEPARTURES.md, Dari 8).
  c = getpixel(px, y);
  while (c == 8 && y < 349) c = getpixel(px, ++y);
  if (c != (unsigned)HEX_SELECTED && c != (unsigned)HEX_UNSELECTED) return 0;

  index = Hex_near(px, py);
  if (index == 0) return 0;
  // On an edge shared by two hexes of a column the colour is read from the
  // lower one while the search above finds the upper one; the DOS program
  // toggled the upper one by the lower one's state, and the count went
  // astray.
  // DEPARTURE: the hex whose colour was read is toggled (DEPARTURES.md, Dari 8).
  held = Hex_holding(px, y);
  if (held != 0) index = held;
  *shows_selected = c == (unsigned)HEX_SELECTED;
  return index;
}

int16_t Select_hex(void) {
  int16_t px, py, index, shown, key;

  settextjustify(1, 1);
  key = Wait_press_or_key(WAIT_CLOCK);
  // DEPARTURE: keys play the game too (DEPARTURES.md, Keyboard play).
  if (key != 0 && !Hex_key(key)) return 0;
  px = mse_xin;
  py = mse_yin;

  if (Check_button(BTN_CLEAR)) {
    Hex_clear();
    return 0;
  }
  // The page closes on a press that may still be held; the wait for the
  // release below takes it, and the press point on the "Help" button lies
  // on no hex, so nothing else comes of this click.
  if (Check_button(BTN_HELP)) Help(HELP_DARI8);
  if (Check_button(BTN_CHECK)) return Check_score();
  if (Check_button(BTN_QUIT)) {
    Find_best_path();
    return GAME_OVER;
  }

  do {
    m_readloc();
    Show_time(2);
  } while (m_keyprs(0) != 0);

  index = Hex_under_press(px, py, &shown);
  if (index == 0) return 0;
  H_SELECTED[index] = !shown;
  setfillstyle(1, H_SELECTED[index] ? HEX_SELECTED : HEX_UNSELECTED);
  // Outlined dark blue, not black: on the board's edge the outline hardly
  // shows (DEPARTURES.md, Kept from the DOS program).
  setcolor(8);
  Draw_hex_labelled(index);
  Show_score(H_SELECTED[index] ? 1 : 2, H_VALUE[index]);
  return 0;
}

// Shown for 800 ms, then drawn again in colour 0, which erases it.
static void Incomplete_path(void) {
  setcolor(15);
  outtextxy(320, 300, "Incomplete path");
  rectangle(220, 290, 420, 310);
  delay(800);
  setcolor(0);
  outtextxy(320, 300, "Incomplete path");
  rectangle(220, 290, 420, 310);
}

int16_t Check_score(void) {
  int16_t d;
  char text[8];

  settextjustify(1, 1);
  setcolor(15);

  // The DOS program only asked for a selected hex in each of columns 0 to
  // 14, so the cheapest hex of every column, scattered, always won.
  // DEPARTURE: the selected hexes must hold a chain from edge to edge (DEPARTURES.md, Dari 8).
  if (!Chain_across(H_SELECTED)) {
    Incomplete_path();
    return 0;
  }

  d = (int16_t)(SCORE - MIN_SCORE);
  if (d <= 0) {
    outtextxy(320, 300, "CORRECT !!");
    Hold_finishing_time(COLUMN_DARI8, Finishing_time());  // a close in the pause keeps it
    delay(2000);
    Dump_dari8_phase = DARI8_OFF;  // the name entry has the screen now
    Save_score(COLUMN_DARI8, Finishing_time());
    return GAME_OVER;
  }

  itoa(d, text, 10);
  setcolor(11);
  outtextxy(440, 300, text);
  setcolor(15);
  outtextxy(313, 300, "Your path is too high by");
  rectangle(210, 290, 470, 310);
  delay(2100);
  setcolor(0);
  outtextxy(440, 300, text);
  outtextxy(313, 300, "Your path is too high by");
  rectangle(210, 290, 470, 310);
  if (Bonus_time_sec >= 60) {
    Bonus_time_sec -= 60;
    Bonus_time_min += 1;
  }
  return 0;
}

int16_t Hex_path(void) {
  int16_t result;

  Hex_screen();
  Hex_keys_start();
  do result = Select_hex();
  while (result == 0);
  Dump_dari8_phase = DARI8_OFF;
  Dump_shown_screen = SHOWN_NONE;
  return result;
}

}  // namespace qv
