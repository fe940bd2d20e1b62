// The pause while the window is away: a puzzle's clock stops and a plain
// cover hides the board until the player is back and clicks or presses a key.
#pragma once
#include <cstdint>

namespace qv {

extern int16_t Dump_paused;  // 1 while the cover is up

// The window is away and the clock is to stop for it (not with --dos-clock).
int16_t Away_from_game(void);

// Saves the whole screen and covers it; once the window is back, waits for a
// click or a key, which does nothing else (the key is read, the mouse button
// awaited until it is let go); then puts the screen back exactly and the
// drawing state as it was. Called by the clock with its mode: from a wait
// for a press (1) the mouse's position is read afresh, for the press to come;
// while a button's press is being handled (2) the position stays where that
// press was read. Only a screen with a running clock is ever covered.
void Pause_while_away(int16_t mode);

}  // namespace qv
