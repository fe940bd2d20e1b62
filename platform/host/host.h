// The platform's shared state between the kit, the console runtime, the
// mouse driver and whichever backend runs: input, time, program end.
#pragma once
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/host/backend.h"
#include "platform/host/services.h"

namespace qv::host {

// The backend in use. Until one is set, a quiet built-in one serves: no
// display, no input of its own, a virtual clock advanced 1 ms by every input
// read and by every pause (what unit tests run on).
void set_backend(Backend* backend);
Backend& backend();

// ---- Keyboard: a queue of DOS codes -------------------------------------
void push_key(int code);           // an ordinary key, 1..255
void push_extended_key(int code);  // queued as 0 followed by code
bool key_waiting();
int take_key();  // 0 when the queue is empty
void clear_keys();
uint64_t keys_taken();      // keys taken or cleared since the program started
size_t queued_key_count();  // the codes waiting, an extended key's 0 too
int queued_key(size_t i);   // the i-th of them, from the front

// A capture asked for from outside the game (a signal, under --record): the
// next read takes it through the hook, at the game's time, before it takes
// any input, and a recording says so.
extern volatile std::sig_atomic_t capture_asked;
void set_capture_hook(void (*hook)(int64_t now));
void take_capture_if_asked(int64_t now);

// Numbers the random generator has given since it was last seeded.
extern uint64_t random_draws;

// ---- Mouse as the host sees it ------------------------------------------
struct Mouse {
  bool present = true;         // false: the driver reset reports no mouse
  int x = 320, y = 175;        // page pixels, inside the limits below
  int buttons = 0;             // bit 0 left, bit 1 right, bit 2 middle
  int presses[3] = {0, 0, 0};  // since the driver last reported them
  int press_x[3] = {0, 0, 0}, press_y[3] = {0, 0, 0};
  int xmin = 0, xmax = 639, ymin = 0, ymax = 349;
};
extern Mouse mouse;
void mouse_moved(int x, int y);            // clamps to the limits
void mouse_button(int button, bool down);  // 0 left, 1 right, 2 middle
void reset_mouse();                        // driver reset: centre, limits, counts

// The window or the page went away or came back (sets `away`). Going away
// lets go of every held button at once, as a release would: the release
// itself may never reach a window that has lost the focus. True when a
// button was let go.
bool focus_changed(bool now_away);

// ---- Pauses ---------------------------------------------------------------
// The share of their length the program's pauses last (delay, the splash's
// and the farewell's waits): 1, except in the tests of the window and the
// page that check what is shown rather than how long it stays, which give
// the hidden option --test-pause-scale (?test-pause-scale in the page). The
// clock, the holds of a click and the input rules keep real time.
extern double pause_scale;
unsigned scaled_pause(unsigned ms);

// ---- Keys held down ------------------------------------------------------
// Whether the game is taking typed text now (a name): a key held down then
// repeats as on the DOS console. Set by the program; none: never.
extern bool (*taking_text)();

// Why the display could not be opened (for standard error).
extern std::string failure_reason;
extern bool display_open;

// ---- Ending the program -------------------------------------------------
// Exit status a close request ends with (1 while a start-up failure waits).
extern int close_status;
// The window was closed, Ctrl+C came, or the script said close: end now.
[[noreturn]] void close_now();
// End the program with this status (close hook not run).
[[noreturn]] void end_program(int status);

// The display went away under the window (the X server ended): the close
// hook runs as on a close, so a name being typed is kept, and the program
// ends at once with DISPLAY_LOST_STATUS, touching the display no more.
constexpr int DISPLAY_LOST_STATUS = 4;
[[noreturn]] void display_lost();

// Console rows 1 .. the cursor's row of the text screen, written to standard
// output as UTF-8: the DOS screen stayed in the console when a program ended.
void echo_text_screen();

}  // namespace qv::host
