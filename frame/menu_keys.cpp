// The opening menu from the keyboard: a key for each button, and a focus that
// the arrows and Tab move among the five, pressed with Enter or Space.
// DEPARTURE: keys play the game too (DEPARTURES.md, Keyboard play).
#include "frame/menu_keys.h"

#include "toolkit/buttons.h"
#include "toolkit/key_cursor.h"
#include "toolkit/keys.h"
#include "toolkit/kit.h"

namespace qv {

// Light green is nowhere on the menu, and stands out on its blue.
static constexpr int16_t FOCUS_COLOUR = LIGHTGREEN;

// The buttons in Tab's order: the puzzles along the top, then the two at
// the bottom right.
static constexpr int16_t FOCUS_BUTTONS = 5;
static const int16_t FOCUS_BUTTON[FOCUS_BUTTONS] = {BTN_DARI8, BTN_DIZU9, BTN_VUZO10, BTN_INSTRUCTIONS, BTN_MENU_QUIT};
// Where each arrow takes the focus from each button: along its row, or to
// the button of the other row nearest below or above it.
enum { GO_UP, GO_DOWN, GO_LEFT, GO_RIGHT };
static const int16_t FOCUS_MOVE[FOCUS_BUTTONS][4] = {
    {0, 3, 0, 1}, {1, 3, 0, 2}, {2, 3, 1, 2}, {2, 3, 3, 4}, {2, 4, 3, 4},
};

static int16_t Menu_focus = 0;

// Two pixels out from the button, two wide: the buttons' own outlines and
// the board's lines stay clear of it.
static void Focus_frame(void) {
  const int16_t* b = Button[FOCUS_BUTTON[Menu_focus]];
  Cursor_rectangle((int16_t)(b[0] - 2), (int16_t)(b[1] - 2), (int16_t)(b[2] + 2), (int16_t)(b[3] + 2), FOCUS_COLOUR);
  Cursor_rectangle((int16_t)(b[0] - 3), (int16_t)(b[1] - 3), (int16_t)(b[2] + 3), (int16_t)(b[3] + 3), FOCUS_COLOUR);
}

void Menu_keys_start(void) { Cursor_screen(Focus_frame); }

int16_t Menu_focus_button(void) { return FOCUS_BUTTON[Menu_focus]; }

int16_t Menu_focus_place(void) { return Menu_focus; }

void Menu_focus_resume(int16_t place) {
  if (place >= 0 && place < FOCUS_BUTTONS) Menu_focus = place;
}

static int16_t Move_focus(int16_t to) {
  if (Cursor_step()) Menu_focus = to;
  return 0;
}

// A key that stands for a click on a button.
static int16_t Press(int16_t number) {
  Key_press_button(number);
  return 1;
}

int16_t Menu_key(int16_t key) {
  switch (Key_capital(key)) {
    case '1': return Press(BTN_DARI8);
    case '2': return Press(BTN_DIZU9);
    case '3': return Press(BTN_VUZO10);
    case 'I': return Press(BTN_INSTRUCTIONS);
    case 'Q':
    case KEY_ESC: return Press(BTN_MENU_QUIT);
    case KEY_ENTER:
    case KEY_SPACE: return Cursor_wanted ? Press(FOCUS_BUTTON[Menu_focus]) : 0;
    case KEY_TAB: return Move_focus((int16_t)((Menu_focus + 1) % FOCUS_BUTTONS));
    case KEY_UP: return Move_focus(FOCUS_MOVE[Menu_focus][GO_UP]);
    case KEY_DOWN: return Move_focus(FOCUS_MOVE[Menu_focus][GO_DOWN]);
    case KEY_LEFT: return Move_focus(FOCUS_MOVE[Menu_focus][GO_LEFT]);
    case KEY_RIGHT: return Move_focus(FOCUS_MOVE[Menu_focus][GO_RIGHT]);
    default: return 0;
  }
}

}  // namespace qv
