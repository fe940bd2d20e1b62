// A backend for driving the game's polling loops inside a test: a virtual
// clock (1 ms per input read, ms per pause, time of day from 12:00:00.00)
// and a queue of timed actions - pointer moves, presses, keys, close.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/host/virtual_clock.h"

namespace qvtest {

// Thrown from an input read when the script has long run out: a loop that
// should have ended did not.
struct ScriptOverrun : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ScriptedBackend : public qv::host::VirtualClockBackend {
 public:
  using Action = std::function<void()>;

  // Runs once the virtual clock reaches ms (actions at the same ms in the
  // order given).
  void at(int64_t ms, Action action);
  void move(int64_t ms, int x, int y);
  // The pointer arrives a few ms before the button goes down, as a hand
  // would have it: a press is judged where the last position reading was.
  static constexpr int64_t PRESS_AFTER_MOVE_MS = 5;
  void press(int64_t ms, int x, int y, int button = 0);
  void release(int64_t ms, int button = 0);
  void click(int64_t ms, int x, int y, int hold_ms = 30);
  void key(int64_t ms, int code);
  void extended_key(int64_t ms, int code);
  void type(int64_t ms, const std::string& text);  // every character at ms
  void close(int64_t ms);                          // the window is closed

  // Moves the clock on by ms, running what falls due.
  void advance(int64_t ms);
  int64_t now() const { return now_; }
  // Virtual ms after the last action before an input read throws.
  void set_overrun(int64_t ms) { overrun_ = ms; }

  bool open(std::string&) override { return true; }
  void input_read(qv::host::Read what) override;
  void pause(unsigned ms) override { advance(ms); }
  bool interactive() override { return true; }

 private:
  std::multimap<int64_t, Action> actions_;
  int64_t last_action_ = 0;
  int64_t overrun_ = 60000;
};

// Installs a backend for one test and puts the quiet one back afterwards,
// with no keys waiting and no mouse button down.
class BackendScope {
 public:
  explicit BackendScope(qv::host::Backend& backend);
  ~BackendScope();
  BackendScope(const BackendScope&) = delete;
  BackendScope& operator=(const BackendScope&) = delete;
};

// The graphics page as start-up leaves it: 640 x 350, cleared, the final
// palette, 8x8 font, the mouse driver reset, the pointer hidden, the
// screen-save buffer obtained.
void enter_graphics();

}  // namespace qvtest
