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

// 1 while a puzzle's polling loop waits in Wait_press for a press on its
// screen (the page then lets a finger aim at the board through a loupe).
extern int16_t Puzzle_waiting;

// The wait behind every "CLICK TO CONTINUE": keys typed before it are
// dropped, then it ends on a key or a mouse button. The keyboard is tested
// first on every pass, and the key is left unread for whoever comes next.
void Wait_key_or_click(void);

}  // namespace qv
