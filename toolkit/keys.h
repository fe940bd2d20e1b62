// Keyboard play: the keys the menu and the puzzles answer to, as getkey
// reads them, whether they act, and the keys that stand for clicks.
#pragma once
#include <cstdint>

namespace qv {

constexpr int16_t KEY_TAB = 9;
constexpr int16_t KEY_ENTER = 13;
constexpr int16_t KEY_ESC = 27;
constexpr int16_t KEY_SPACE = 32;
constexpr int16_t KEY_UP = 256 + 72;
constexpr int16_t KEY_LEFT = 256 + 75;
constexpr int16_t KEY_RIGHT = 256 + 77;
constexpr int16_t KEY_DOWN = 256 + 80;

// A letter as its capital, whichever case it came in; any other key as it is.
inline int16_t Key_capital(int16_t key) { return (int16_t)(key >= 'a' && key <= 'z' ? key - 32 : key); }

// 1 unless --dos: the DOS game never read the keyboard on the menu or in
// play.
int16_t Keys_in_play(void);

// A key that stands for a click: the press that follows is judged at (x, y),
// or in the middle of a button, as a click there would be. No mouse button
// is down, so every wait for the release ends at once. Both return 1, for
// the key routines that say a key is a click.
int16_t Key_press_at(int16_t x, int16_t y);
int16_t Key_press_button(int16_t number);

// The keys every puzzle answers alike: C "Check", H "Help" and Q "Quit"
// (which gives up). 1 for those, as for a click; 0 for any other key.
int16_t Puzzle_key(int16_t key);

}  // namespace qv
