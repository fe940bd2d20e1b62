// Dizu 9 from the keyboard: a cursor on a square that the arrows move, Space
// or Enter for a click on its fill, and a key for each button.
// DEPARTURE: keys play the game too (DEPARTURES.md, Keyboard play).
#include "toolkit/keys.h"
#include "find9/find9.h"
#include "toolkit/key_cursor.h"
#include "toolkit/kit.h"

namespace qv {

// Light red is nowhere on the board.
static constexpr int16_t CURSOR_COLOUR = LIGHTRED;

int16_t Nine_cursor_column, Nine_cursor_row;

// The square's outline and the ring just inside it. The marks are read at
// each square's probe pixel, 4 right of and 2 below its corner, and a key's
// click is judged there: the frame passes beside it.
static void Square_frame(void) {
  int16_t x = (int16_t)(80 + 30 * Nine_cursor_column), y = (int16_t)(30 + 22 * Nine_cursor_row);

  Cursor_rectangle(x, y, (int16_t)(x + 30), (int16_t)(y + 22), CURSOR_COLOUR);
  Cursor_rectangle((int16_t)(x + 1), (int16_t)(y + 1), (int16_t)(x + 29), (int16_t)(y + 21), CURSOR_COLOUR);
}

void Nine_keys_start(void) {
  Nine_cursor_column = 0;
  Nine_cursor_row = 0;
  Cursor_screen(Square_frame);
}

// One square along, none past the board's edge.
static int16_t Step(int16_t at, int16_t by, int16_t count) {
  if (!Cursor_step()) return at;
  return (int16_t)(at + by < 0 || at + by >= count ? at : at + by);
}

// A click redraws its square, and the give-up every wrong one: the frame
// goes first, and the next wait draws it again over what they drew.
int16_t Nine_key(int16_t key) {
  switch (Key_capital(key)) {
    case KEY_UP: Nine_cursor_row = Step(Nine_cursor_row, -1, NINE_ROWS); return 0;
    case KEY_DOWN: Nine_cursor_row = Step(Nine_cursor_row, 1, NINE_ROWS); return 0;
    case KEY_LEFT: Nine_cursor_column = Step(Nine_cursor_column, -1, NINE_COLUMNS); return 0;
    case KEY_RIGHT: Nine_cursor_column = Step(Nine_cursor_column, 1, NINE_COLUMNS); return 0;
    case KEY_SPACE:
    case KEY_ENTER:
      if (!Cursor_wanted) return 0;
      Cursor_hide();
      return Key_press_at((int16_t)(84 + 30 * Nine_cursor_column), (int16_t)(32 + 22 * Nine_cursor_row));
    default: return Puzzle_key(key);
  }
}

}  // namespace qv
