// The one way input reaches the game: every backend turns what its window,
// page or script says into events and pushes them here, and the feed hands
// them to the host's input state by the rules a polled DOS mouse would show.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/host/backend.h"

namespace qv::host {

struct Event {
  enum class Kind { Move, Down, Up, Key, ExtendedKey, Focus, Close };
  Kind kind;
  // Move: page x, y; Down, Up: button 0 left, 1 right, 2 middle, and for Up
  // b = NO_HOLD when its press needs no hold (the button was held all along:
  // a finger aiming through the page's loupe); Key, ExtendedKey: the DOS
  // code, and b = REPEAT when the keyboard sends it again for a key held
  // down; Focus: 1 away, 0 back; Close: nothing.
  int a = 0, b = 0;
  static constexpr int NO_HOLD = 1;
  static constexpr int REPEAT = 1;
};

// Where the events come from, which says how far their times can be trusted.
enum class Source {
  // A window's or a page's events: they come in bursts between two looks of
  // the game, so a press and its release may come together.
  Device,
  // A script's: each one is pushed at the moment the game is to see it, and
  // is handed over as it stands.
  Script,
};

// The rules, for both sources: a read takes at most one button change, and
// never a button change in the same read as a move before it (the move is
// read first, as when polling a real mouse, and the game judges a press
// where its last position reading found the pointer); events behind one
// that waits wait with it, so the order is kept. A pause, where nothing
// reads the buttons, takes everything due. From a device a release also
// waits until its press has been down MIN_HOLD_MS, so a quick click whose
// press and release arrive together (a touchpad tap, a scripted click) is
// still seen as held; a release marked NO_HOLD waits only until a read of
// the buttons has seen its press, so the game answers it at once. From a
// device, too, the pointer's moves come to the game as the display shows
// them: the moves queued together as the last of them, at most one a
// frame (set_move_period), unless something waits behind them; a replay
// then holds no more moves than anyone could see.
class EventFeed {
 public:
  static constexpr int64_t MIN_HOLD_MS = 50;

  explicit EventFeed(Source source) : min_hold_ms_(source == Source::Device ? MIN_HOLD_MS : 0) {}

  void push(const Event& e);
  // The display's frame: moves come no oftener (a device's only).
  void set_move_period(int64_t ms) { move_period_ms_ = min_hold_ms_ > 0 ? ms : 0; }

  // A read of kind `by` at time now takes what it may; true when anything
  // was handed over.
  bool take(int64_t now, Read by) { return take(now, std::optional<Read>(by)); }
  // A pause takes everything that is due.
  bool take_in_pause(int64_t now) { return take(now, std::nullopt); }

  // When an event that waits for time can be handed over, or -1 when none
  // does.
  int64_t next_due() const;
  // Something queued could be handed over at `now`.
  bool ready(int64_t now) const { return !queue_.empty() && next_due() <= now; }
  bool empty() const { return queue_.empty(); }
  // A close waits in the queue (the game may be busy drawing meanwhile).
  bool close_waiting() const;
  // The buttons held and where the pointer is once everything queued has
  // been handed over.
  int queued_buttons() const;
  void queued_position(int& x, int& y) const;

  // Whether a read of this kind would find nothing new: nothing handed
  // over since this kind of read last finished, the same screen, the same
  // second of the game's clock, no key taken, and nothing queued it could
  // take now; for a keyboard read also no key queued (a name typed faster
  // than the game reads it, or committed whole by a phone's keyboard, must
  // not wait a second a key; nor the loop that empties the queue, after the
  // key it took); and its kind's read before found nothing new either, so
  // that only a polling loop waits, never a read the game makes once on
  // its way (the menu's kbhit after a puzzle). Only then may a backend
  // sleep in the read. A polling loop makes several kinds of read in turn,
  // so each kind must see every change before a read of that kind may
  // wait: a read that slept on a press the read before had taken would
  // show it up to a second late.
  bool nothing_new(Read what, int64_t now, int64_t second) const;
  // The read finishes: what it saw is what its kind's next read compares with.
  void read_done(Read what, int64_t second);

  // The same pair as a backend's read uses them, telling the recorder: a
  // read begins at `now` (true when it may sleep; a replay's read would
  // sleep up to next_second, or up to the next line of the replay), and it
  // ends at `now`, all taken.
  bool begin_read(Read what, int64_t now, int64_t second, int64_t next_second);
  void end_read(Read what, int64_t now, int64_t second);

 private:
  bool take(int64_t now, std::optional<Read> by);
  bool repeat_dropped(const Event& e);
  void hand_over(const Event& e, int64_t now, std::optional<Read> by);

  struct Seen {
    uint64_t changes = 0, serial = 0;
    int64_t second = -1;
    uint64_t keys_taken = 0;
    bool operator==(const Seen&) const = default;
  };
  bool release_waits(const Event& up, int64_t now) const;
  Seen seen_now(int64_t second) const;
  bool same_as_seen(Read what, int64_t second) const;
  bool nothing_handed(Read what, int64_t second) const;

  int64_t min_hold_ms_;
  int64_t move_period_ms_ = 0;
  int64_t moved_at_ = -1000000;  // when a move was last handed over
  std::deque<Event> queue_;
  int64_t press_time_[3] = {0, 0, 0};
  bool unseen_[3] = {false, false, false};  // pressed, and no read of the buttons done since
  uint64_t changes_ = 0;                    // reads and pauses that handed events over, ever
  Seen seen_[READ_KINDS];
  bool idle_[READ_KINDS] = {};  // the kind's last read found nothing new
  int64_t replay_wakes_ = -1;   // the read under way: -1, or where a replay's would wake at the latest
  bool held_typed_ = false;     // the last key went down while a name was being typed
};

}  // namespace qv::host
