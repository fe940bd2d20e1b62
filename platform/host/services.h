// What the game asks of the host beyond the kit, the console and the mouse
// driver: a seed from the command line, a hook run when the program is
// closed from outside (the window, Ctrl+C, a script), whether the window is
// away, and whether the game is to behave as on DOS.
#pragma once
#include <cstdint>

namespace qv::host {

// The seed of the run: from --seed, or else from the clock when the program
// started. Start-up seeds the puzzles' generator with seed_value when it is
// given, and otherwise (a run with no command line, as in the unit tests)
// from the calendar time, which it then leaves here.
extern bool seed_given;
extern uint32_t seed_value;

// A replay that begins at the menu before a puzzle: start-up draws the
// generator on until it has given resume_draws numbers since its seed (its
// own 100 among them), and gives the puzzle clock resume_clock_second as the
// last second it saw (-1: as at any start).
extern uint64_t resume_draws;
extern int resume_clock_second;
// The same replay's menu focus (0 to 4, -1: as at any start).
extern int resume_menu_focus;

// Every game is recorded as it is played (see recorder.h). The menu says
// where a replay of the next game may begin (it is drawn and waits; the
// puzzle clock saw clock_second last); a ranked and named time is noted.
void replay_may_begin(int clock_second, int menu_focus);
void time_ranked(int column, int time, const char* name);
// The replay of the game that made the time just ranked, from the menu
// before it to its name entry, with `title` as its first line's comment;
// nullptr when there is none. The text lasts until the next call.
const char* replay_of_ranked_game(int column, int time, const char* name, const char* title);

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
