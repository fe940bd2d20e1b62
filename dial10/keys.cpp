// Vuzo 10 from the keyboard: the digits and Up and Down choose a ring, whose
// two buttons are framed; Left and Right press its buttons; and a key for
// each of the other buttons.
// DEPARTURE: keys play the game too (DEPARTURES.md, Keyboard play).
#include "toolkit/keys.h"
#include "dial10/dial.h"
#include "toolkit/buttons.h"
#include "toolkit/key_cursor.h"
#include "toolkit/kit.h"

namespace qv {

// Light green is nowhere on the dial, and stands out on its blue.
static constexpr int16_t CURSOR_COLOUR = LIGHTGREEN;

int16_t Dial_cursor_ring;

// Ring r's buttons: 3 + 2r on the left, 4 + 2r on the right.
static int16_t Left_button(int16_t ring) { return (int16_t)(3 + 2 * ring); }

// Two pixels out from each of the ring's buttons, two wide; the dial's rim
// and the other rings' buttons stay clear of them.
static void Ring_frame(void) {
  for (int16_t number = Left_button(Dial_cursor_ring); number <= Left_button(Dial_cursor_ring) + 1; number++) {
    const int16_t* b = Button[number];
    Cursor_rectangle((int16_t)(b[0] - 2), (int16_t)(b[1] - 2), (int16_t)(b[2] + 2), (int16_t)(b[3] + 2), CURSOR_COLOUR);
    Cursor_rectangle((int16_t)(b[0] - 3), (int16_t)(b[1] - 3), (int16_t)(b[2] + 3), (int16_t)(b[3] + 3), CURSOR_COLOUR);
  }
}

void Dial_keys_start(void) {
  Dial_cursor_ring = 1;
  Cursor_screen(Ring_frame);
}

static int16_t Choose_ring(int16_t ring) {
  Cursor_hide();
  Cursor_wanted = 1;
  if (ring >= 1 && ring <= RINGS) Dial_cursor_ring = ring;
  return 0;
}

// Outward is up the screen's stack of buttons from ring 1 to ring 4.
static int16_t Step_ring(int16_t by) {
  if (Cursor_step()) return Choose_ring((int16_t)(Dial_cursor_ring + by));
  return 0;
}

// The frame shows before its button is pressed, so the turn is seen to be
// the framed ring's.
static int16_t Turn_ring(int16_t number) {
  Cursor_wanted = 1;
  Cursor_show();
  return Key_press_button(number);
}

int16_t Dial_key(int16_t key) {
  switch (Key_capital(key)) {
    case '1':
    case '2':
    case '3':
    case '4': return Choose_ring((int16_t)(key - '0'));
    case KEY_UP: return Step_ring(1);
    case KEY_DOWN: return Step_ring(-1);
    case KEY_LEFT: return Turn_ring(Left_button(Dial_cursor_ring));
    case KEY_RIGHT: return Turn_ring((int16_t)(Left_button(Dial_cursor_ring) + 1));
    default: return Puzzle_key(key);
  }
}

}  // namespace qv
