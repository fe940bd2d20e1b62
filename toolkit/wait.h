// The wait every screen's polling loop starts with.
#pragma once
#include <cstdint>

namespace qv {

constexpr int16_t WAIT_NO_CLOCK = 0;  // the opening menu: no clock runs
constexpr int16_t WAIT_CLOCK = 1;     // a puzzle: Show_time(1) on every pass

// Shows the pointer, reads the mouse (and runs the clock) until a button is
// down, hides the pointer. Returns the buttons' state; the press is judged
// at mse_xin, mse_yin.
int16_t Wait_press(int16_t clock);

// 1 while a puzzle's polling loop waits (Wait_press, Wait_press_or_key)
// for a press on its screen (the page then lets a finger aim at the board
// through a loupe).
extern int16_t Puzzle_waiting;

// Wait_press with keys in play (toolkit/keys.h): returns 0 for a mouse
// press, judged at mse_xin, mse_yin, or else the key that came first, as
// getkey reads it. The keys' cursor is drawn meanwhile if it is wanted, and
// goes until the next key that places it when the mouse moves or is
// pressed. Without keys in play (--dos) it is Wait_press and returns 0.
int16_t Wait_press_or_key(int16_t clock);

// The wait behind every "CLICK TO CONTINUE": keys typed before it are
// dropped, then it ends on a key or a mouse button. The keyboard is tested
// first on every pass. With keys in play the key is taken, so that it does
// not act on the screen that comes next; under --dos it is left unread, as
// the DOS program left it.
void Wait_key_or_click(void);

}  // namespace qv
