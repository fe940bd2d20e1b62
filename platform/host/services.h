// What the game asks of the host beyond the kit, the console and the mouse
// driver: a seed from the command line, a hook run when the program is
// closed from outside (the window, Ctrl+C, a script), whether the window is
// away, and whether the game is to behave as on DOS.
#pragma once
#include <cstdint>

namespace qv::host {

// Set from --seed: the puzzles' generator is seeded with seed_value instead
// of the calendar time, to replay the same boards.
extern bool seed_given;
extern uint32_t seed_value;

// Runs once if the program is closed before it ends by itself: the name
// entry uses it so that a ranked time is never lost. nullptr removes it.
void set_close_hook(void (*hook)(void));

// The window has lost the keyboard focus or is minimized, or the page is
// hidden or has lost the focus ("focus out" in a script). It changes only
// while the program reads input or pauses.
extern bool away;

// Set from --dos-clock (and by --dos): a puzzle's clock runs on while the
// window is away, as on DOS, and nothing covers the board.
extern bool dos_clock;

// Set from --dos: what the port adds to the DOS game's behaviour is left
// out, short of the mended faults: keys do nothing on the menu and in play,
// and the splash's pause cannot be cut short (the clock is dos_clock's).
extern bool dos;

}  // namespace qv::host
