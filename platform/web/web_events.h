// The page's input as the game should see it. Browser events arrive in
// bursts between two looks of the game; they are handed over the way a
// polled mouse would show them: at most one button change per read, never a
// button change in the same read as the move before it (the move is read
// first), and a release only once its press has been down a moment, so a
// quick click whose press and release arrive together is still seen as held.
// No browser code here, so the rules can be checked natively.
#pragma once
#include <cstdint>
#include <deque>

namespace qv::web {

struct Event {
  enum class Kind { Move, Down, Up, Key, ExtendedKey, Focus };
  Kind kind;
  int a = 0, b = 0;  // Move: page x, y; Down, Up: button 0 left, 1 right, 2 middle; keys: code; Focus: 1 away, 0 back
};

class EventFeed {
 public:
  static constexpr int64_t MIN_HOLD_MS = 50;

  void push(const Event& e) { queue_.push_back(e); }

  // Hands events to the host's input state. For an input read pass
  // one_button_change; a pause, where nothing reads the buttons, takes all.
  // True when anything was handed over.
  bool feed(int64_t now, bool one_button_change);

  // When an event that waits can be handed over, or -1 when none waits for time.
  int64_t next_due() const;

  bool empty() const { return queue_.empty(); }

 private:
  std::deque<Event> queue_;
  int64_t press_time_[3] = {0, 0, 0};
};

}  // namespace qv::web
