/*
 * Holds the input state, hooks and ending steps that the game and the backend share, as plain
 * globals and functions. The backend's events come in through push_key, mouse_moved, mouse_button
 * and focus_changed; the game's side takes codes from the queue and reads `mouse`. Time and
 * display calls go to the current backend, which is the quiet one until another is set. Every
 * ending but display_lost goes through end_program, which closes the recording before the backend
 * finishes.
 */
#include "platform/host/host.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include <unistd.h>

#include "platform/host/recorder.h"
#include "platform/host/virtual_clock.h"
#include "platform/screen/screen.h"

namespace qv::host {

namespace {

// Unit tests run on this: nothing to show, no input of its own, and a clock
// that only moves when the program reads input or pauses.
class QuietBackend : public VirtualClockBackend {
 public:
  bool open(std::string&) override { return true; }
  // Time must move on a read too, or a loop that polls input until some moment comes would never
  // end.
  void input_read(Read) override { now_ += 1; }
  void pause(unsigned ms) override { now_ += ms; }
  bool interactive() override { return false; }
};

QuietBackend quiet;
Backend* current = &quiet;
std::deque<int> keys;
uint64_t taken = 0;
void (*close_hook)(void) = nullptr;

}  // namespace

Mouse mouse;
bool seed_given = false;
bool away = false;
bool dos_clock = false;
bool dos = false;
uint32_t seed_value = 0;
uint64_t resume_draws = 0;
int resume_clock_second = -1;
int resume_menu_focus = -1;
double pause_scale = 1.0;
bool (*taking_text)() = nullptr;
std::string failure_reason;
bool display_open = false;
int close_status = 0;

// Rounds to the nearest millisecond: 25 ms at a scale of 0.5 gives 12.5 + 0.5, so 13.
unsigned scaled_pause(unsigned ms) { return pause_scale == 1.0 ? ms : (unsigned)(ms * pause_scale + 0.5); }

// Null goes back to the quiet backend, so `current` can be used without a check. The caller keeps
// ownership.
void set_backend(Backend* b) { current = b ? b : &quiet; }
Backend& backend() { return *current; }

void push_key(int code) { keys.push_back(code & 0xFF); }
// Takes two take_key calls to read: Left (75) comes as 0, then 75. An empty queue gives 0 as well,
// so only key_waiting tells the two apart.
void push_extended_key(int code) {
  keys.push_back(0);
  keys.push_back(code & 0xFF);
}
bool key_waiting() { return !keys.empty(); }
int take_key() {
  if (keys.empty()) return 0;
  int k = keys.front();
  keys.pop_front();
  taken++;
  return k;
}
void clear_keys() {
  // Dropped codes count as taken, so the event feed sees a change and the next read does not
  // sleep.
  taken += keys.size();
  keys.clear();
}
uint64_t keys_taken() { return taken; }
size_t queued_key_count() { return keys.size(); }
int queued_key(size_t i) { return i < keys.size() ? keys[i] : 0; }

uint64_t random_draws = 0;

volatile std::sig_atomic_t capture_asked = 0;
static void (*capture_hook)(int64_t) = nullptr;
void set_capture_hook(void (*hook)(int64_t now)) { capture_hook = hook; }
void take_capture_if_asked(int64_t now) {
  if (!capture_asked) return;
  // Cleared before the hook runs, so a request that arrives during the capture is kept for the
  // next read.
  capture_asked = 0;
  if (capture_hook) capture_hook(now);
}

static void show_pointer_at_mouse() {
  if (screen::pointer_x != mouse.x || screen::pointer_y != mouse.y) {
    screen::pointer_x = mouse.x;
    screen::pointer_y = mouse.y;
    if (screen::pointer_shown) screen::pointer_changed();
  }
}

void mouse_moved(int x, int y) {
  mouse.x = x < mouse.xmin ? mouse.xmin : x > mouse.xmax ? mouse.xmax : x;
  mouse.y = y < mouse.ymin ? mouse.ymin : y > mouse.ymax ? mouse.ymax : y;
  show_pointer_at_mouse();
}

void mouse_button(int button, bool down) {
  if (button < 0 || button > 2) return;
  int bit = 1 << button;
  // Only a change from up to down counts as a press; a second down for a held button leaves the
  // count and the press position alone.
  if (down && !(mouse.buttons & bit)) {
    mouse.presses[button]++;
    mouse.press_x[button] = mouse.x;
    mouse.press_y[button] = mouse.y;
  }
  mouse.buttons = down ? (mouse.buttons | bit) : (mouse.buttons & ~bit);
}

// DEPARTURE: a held button is let go when the focus goes (DEPARTURES.md, Away and back).
bool focus_changed(bool now_away) {
  away = now_away;
  if (!now_away || mouse.buttons == 0) return false;
  for (int b = 0; b < 3; b++) mouse_button(b, false);
  return true;
}

void reset_mouse() {
  mouse.xmin = 0;
  mouse.xmax = screen::WIDTH - 1;
  mouse.ymin = 0;
  mouse.ymax = screen::HEIGHT - 1;
  for (int b = 0; b < 3; b++) mouse.presses[b] = mouse.press_x[b] = mouse.press_y[b] = 0;
  // Comes after the limits are set, because mouse_moved clamps to them.
  mouse_moved(screen::WIDTH / 2, screen::HEIGHT / 2);
}

void set_close_hook(void (*hook)(void)) { close_hook = hook; }

void replay_may_begin(int clock_second, int menu_focus) {
  recorder().replay_may_begin(clock_second, menu_focus, random_draws);
}
void time_ranked(int column, int time, const char* name) { recorder().ranked(column, time, name, current->now_ms()); }
const char* replay_of_ranked_game(int column, int time, const char* name, const char* title) {
  // Static, so the returned pointer stays good after the return, but only until the next call.
  static std::string kept;
  kept = recorder().kept_replay(column, time, name, title);
  return kept.empty() ? nullptr : kept.c_str();
}

void close_now() {
  recorder().closed(current->now_ms());
  if (void (*hook)(void) = close_hook) {
    close_hook = nullptr;  // a hook that reads input again cannot loop here
    hook();
  }
  end_program(close_status);
}

void display_lost() {
  if (void (*hook)(void) = close_hook) {
    close_hook = nullptr;
    hook();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  // Not exit(): what runs at exit may reach for the display again.
  _exit(DISPLAY_LOST_STATUS);
}

void end_program(int status) {
  recorder().finish();
  std::fflush(stdout);
  current->finish(status);
  // Asked only after finish, whose last captures may change the status.
  status = current->exit_status(status);
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(status);
}

void echo_text_screen() {
  if (screen::mode != screen::Mode::Text) return;
  // The cursor's row counts from 1 and the rows read below from 0: a cursor on row 3 writes rows
  // 0, 1 and 2.
  int rows = screen::cursor_row < 1                   ? 1
             : screen::cursor_row > screen::TEXT_ROWS ? screen::TEXT_ROWS
                                                      : screen::cursor_row;
  std::string out;
  for (int r = 0; r < rows; r++) {
    std::string line = screen::text_row_utf8(r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace qv::host
