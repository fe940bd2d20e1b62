// The page's input as the game should see it. Browser events arrive in
// bursts between two looks of the game; they are handed over the way a
// polled mouse would show them: at most one button change per read, never a
// button change in the same read as the move before it (the move is read
// first), and a release only once its press has been down a moment, so a
// quick click whose press and release arrive together is still seen as held.
// A press the player held all along (a finger aiming through the loupe)
// needs no such moment: its release follows once a read of the buttons has
// seen it, so the game answers the lift at once.
// No browser code here, so the rules can be checked natively.
#pragma once
#include <cstdint>
#include <deque>

namespace qv::web {

struct Event {
  enum class Kind { Move, Down, Up, Key, ExtendedKey, Focus };
  Kind kind;
  // Move: page x, y; Down, Up: button 0 left, 1 right, 2 middle, and for
  // Up b = NO_HOLD when its press needs no hold (the finger was down all
  // along, aiming through the loupe); keys: code; Focus: 1 away, 0 back.
  int a = 0, b = 0;
};

class EventFeed {
 public:
  static constexpr int64_t MIN_HOLD_MS = 50;
  static constexpr int NO_HOLD = 1;  // Up's b

  void push(const Event& e) { queue_.push_back(e); }

  // Hands events to the host's input state. For an input read pass
  // one_button_change; a pause, where nothing reads the buttons, takes all.
  // True when anything was handed over.
  bool feed(int64_t now, bool one_button_change);

  // When an event that waits can be handed over, or -1 when none waits for time.
  int64_t next_due() const;

  // The backend: a read of the buttons has just been made, and the game
  // knows the buttons as they now are.
  void buttons_read();

  bool empty() const { return queue_.empty(); }

 private:
  std::deque<Event> queue_;
  int64_t press_time_[3] = {0, 0, 0};
  bool unseen_[3] = {false, false, false};  // pressed, and no read of the buttons since

  bool release_waits(const Event& up, int64_t now) const;
};

}  // namespace qv::web
