// The two things the game asks of the host beyond the kit, the console and
// the mouse driver: a seed from the command line, and a hook run when the
// program is closed from outside (the window, Ctrl+C, a script).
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

}  // namespace qv::host
