// Dari 8 from the keyboard: a cursor on a hex that the arrows move, Space or
// Enter for a click on its label point, and a key for each button.
// DEPARTURE: keys play the game too (DEPARTURES.md, Keyboard play).
#include "toolkit/keys.h"
#include "maze8/board.h"
#include "maze8/screen.h"
#include "toolkit/buttons.h"
#include "toolkit/key_cursor.h"
#include "toolkit/kit.h"

namespace qv {

// Light red is nowhere on the board.
static constexpr int16_t CURSOR_COLOUR = LIGHTRED;
// The left column's middle hex, where the cursor first shows.
static constexpr int16_t START_ROW = HEX_ROWS / 2;

int16_t Hex_cursor_row, Hex_cursor_col;

// The hex's outline and the ring of pixels just inside it. A press is
// judged at the label point and below it, where the digit ends; the frame
// keeps well away from there.
static void Hex_frame(void) {
  int16_t x = Anchor_x(Hex_cursor_col), y = Anchor_y(Hex_cursor_row, Hex_cursor_col), d, a;

  for (d = -10; d <= 10; d++) {
    a = (int16_t)(d < 0 ? -d : d);
    Cursor_pixel((int16_t)(x + a), (int16_t)(y + d), CURSOR_COLOUR);
    Cursor_pixel((int16_t)(x + 37 - a), (int16_t)(y + d), CURSOR_COLOUR);
    if (a == 10) continue;
    Cursor_pixel((int16_t)(x + a + 1), (int16_t)(y + d), CURSOR_COLOUR);
    Cursor_pixel((int16_t)(x + 36 - a), (int16_t)(y + d), CURSOR_COLOUR);
  }
  Cursor_line((int16_t)(x + 11), (int16_t)(y - 10), (int16_t)(x + 26), (int16_t)(y - 10), CURSOR_COLOUR);
  Cursor_line((int16_t)(x + 11), (int16_t)(y + 10), (int16_t)(x + 26), (int16_t)(y + 10), CURSOR_COLOUR);
  Cursor_line((int16_t)(x + 11), (int16_t)(y - 9), (int16_t)(x + 26), (int16_t)(y - 9), CURSOR_COLOUR);
  Cursor_line((int16_t)(x + 11), (int16_t)(y + 9), (int16_t)(x + 26), (int16_t)(y + 9), CURSOR_COLOUR);
}

void Hex_keys_start(void) {
  Hex_cursor_row = START_ROW;
  Hex_cursor_col = 0;
  Cursor_screen(Hex_frame);
}

// The row of column `to` whose hex lies nearest the cursor's, by their label
// points; the upper one when two are as near.
static int16_t Nearest_row(int16_t to) {
  int16_t y = Anchor_y(Hex_cursor_row, Hex_cursor_col), r, d, best = 0, best_d = 32767;

  for (r = 0; r < HEX_ROWS; r++) {
    d = (int16_t)(Anchor_y(r, to) - y);
    if (d < 0) d = (int16_t)-d;
    if (d < best_d) {
      best = r;
      best_d = d;
    }
  }
  return best;
}

static void Step_column(int16_t to) {
  if (!Cursor_step() || to < 0 || to >= HEX_COLS) return;
  Hex_cursor_row = Nearest_row(to);
  Hex_cursor_col = to;
}

static void Step_row(int16_t to) {
  if (Cursor_step() && to >= 0 && to < HEX_ROWS) Hex_cursor_row = to;
}

// A toggle redraws its hex, and Clear and Quit redraw every selected one:
// the frame goes first, and the next wait draws it again over what they drew.
int16_t Hex_key(int16_t key) {
  switch (Key_capital(key)) {
    case KEY_UP: Step_row((int16_t)(Hex_cursor_row - 1)); return 0;
    case KEY_DOWN: Step_row((int16_t)(Hex_cursor_row + 1)); return 0;
    case KEY_LEFT: Step_column((int16_t)(Hex_cursor_col - 1)); return 0;
    case KEY_RIGHT: Step_column((int16_t)(Hex_cursor_col + 1)); return 0;
    case KEY_SPACE:
    case KEY_ENTER:
      if (!Cursor_wanted) return 0;
      Cursor_hide();
      return Key_press_at((int16_t)(Anchor_x(Hex_cursor_col) + 19),
                          (int16_t)(Anchor_y(Hex_cursor_row, Hex_cursor_col) + 1));
    case 'X': Cursor_hide(); return Key_press_button(BTN_CLEAR);
    default: return Puzzle_key(key);
  }
}

}  // namespace qv
