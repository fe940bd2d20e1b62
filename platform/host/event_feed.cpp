// Handing the backends' events to the host's input state, one button change
// a read.
#include "platform/host/event_feed.h"

#include <algorithm>

#include "platform/host/host.h"
#include "platform/host/recorder.h"
#include "platform/screen/screen.h"

namespace qv::host {

namespace {
bool is_button(const Event& e) {
  return (e.kind == Event::Kind::Down || e.kind == Event::Kind::Up) && e.a >= 0 && e.a <= 2;
}
}  // namespace

// Only what is handed over is new to a read: what waits in the queue keeps
// the reads awake on its own. A move after a move takes its place: the
// game is handed only where moves end.
void EventFeed::push(const Event& e) {
  if (repeat_dropped(e)) return;
  if (e.kind == Event::Kind::Move && !queue_.empty() && queue_.back().kind == Event::Kind::Move)
    queue_.back() = e;
  else
    queue_.push_back(e);
}

// A key held down repeats. In play a repeat would act again on every
// screen that follows (a "Q" held a moment too long gives up, passes the
// solution, quits on the menu and closes the farewell), so only the keys
// that move a cursor repeat there; a name being typed, and the DOS game,
// take every repeat, as the DOS console gave them. A key that went down in
// play types nothing by its repeats: the "C" that checked a solved board,
// held on, would fill the name entry that follows with its letter. Nor do
// repeats pile up while the game is busy: one comes only once every key
// before it is read (Left held on Vuzo 10 turns the ring while it is held,
// and stops when it is let go).
// DEPARTURE: a held key repeats only where it moves a cursor or types (DEPARTURES.md, Keyboard play).
bool EventFeed::repeat_dropped(const Event& e) {
  bool typing = taking_text && taking_text();
  if (e.kind != Event::Kind::Key && e.kind != Event::Kind::ExtendedKey) return false;
  if (e.b != Event::REPEAT) {
    held_typed_ = typing;
    return false;
  }
  if (dos) return false;
  if (key_waiting() || std::any_of(queue_.begin(), queue_.end(), [](const Event& q) {
        return q.kind == Event::Kind::Key || q.kind == Event::Kind::ExtendedKey;
      }))
    return true;
  if (typing && held_typed_) return false;
  if (e.kind == Event::Kind::ExtendedKey) return e.a != 72 && e.a != 75 && e.a != 77 && e.a != 80;
  return e.kind == Event::Kind::Key && e.a != 8;  // Backspace takes back what was typed
}

// DEPARTURE: a click and its release that arrive together are read one at a time (DEPARTURES.md, Today's machines).
bool EventFeed::take(int64_t now, std::optional<Read> by) {
  if (by) take_capture_if_asked(now);
  bool any = false, moved = false;
  while (!queue_.empty()) {
    // A move with moves behind it is gone by: the game sees where they end.
    while (queue_.size() > 1 && queue_[0].kind == Event::Kind::Move && queue_[1].kind == Event::Kind::Move)
      queue_.pop_front();
    Event e = queue_.front();
    if (by && e.kind == Event::Kind::Move && queue_.size() == 1 && now < moved_at_ + move_period_ms_) break;
    if (by && is_button(e)) {
      if (e.kind == Event::Kind::Up && release_waits(e, now)) break;
      if (moved) break;  // the next read takes it, after the game has read the position
    }
    queue_.pop_front();
    any = true;
    int buttons_were = mouse.buttons;
    hand_over(e, now, by);
    if (e.kind == Event::Kind::Move) {
      moved = true;
      moved_at_ = now;
    }
    // Going away lets go of a held button: a change of its own.
    if (by && mouse.buttons != buttons_were) break;
  }
  if (any) changes_++;
  return any;
}

// Every input change the game ever sees passes here, at the time `now` of
// the backend's clock, taken by a read of kind `by` or (none) by a pause:
// this is the place to watch what the game was given.
void EventFeed::hand_over(const Event& e, int64_t now, std::optional<Read> /*by*/) {
  recorder().handed_over(e, now);
  switch (e.kind) {
    case Event::Kind::Move: mouse_moved(e.a, e.b); break;
    case Event::Kind::Down:
    case Event::Kind::Up: {
      if (!is_button(e)) break;
      bool down = e.kind == Event::Kind::Down;
      if (down && !((mouse.buttons >> e.a) & 1)) {
        press_time_[e.a] = now;
        unseen_[e.a] = true;
      }
      mouse_button(e.a, down);
      break;
    }
    case Event::Kind::Key: push_key(e.a); break;
    case Event::Kind::ExtendedKey: push_extended_key(e.a); break;
    case Event::Kind::Focus: focus_changed(e.a != 0); break;
    case Event::Kind::Close: close_now();
  }
}

bool EventFeed::release_waits(const Event& up, int64_t now) const {
  if (up.b == Event::NO_HOLD && !unseen_[up.a]) return false;
  return now < press_time_[up.a] + min_hold_ms_;
}

int64_t EventFeed::next_due() const {
  if (queue_.empty()) return -1;
  const Event& e = queue_.front();
  bool moves_only =
      std::all_of(queue_.begin(), queue_.end(), [](const Event& q) { return q.kind == Event::Kind::Move; });
  if (moves_only && move_period_ms_ > 0) return moved_at_ + move_period_ms_;
  if (e.kind != Event::Kind::Up || !is_button(e) || min_hold_ms_ == 0) return -1;
  if (e.b == Event::NO_HOLD && !unseen_[e.a]) return -1;
  return press_time_[e.a] + min_hold_ms_;
}

bool EventFeed::close_waiting() const {
  for (const Event& e : queue_)
    if (e.kind == Event::Kind::Close) return true;
  return false;
}

int EventFeed::queued_buttons() const {
  int buttons = mouse.buttons;
  for (const Event& e : queue_) {
    if (is_button(e)) buttons = e.kind == Event::Kind::Down ? buttons | 1 << e.a : buttons & ~(1 << e.a);
    if (e.kind == Event::Kind::Focus && e.a != 0) buttons = 0;
  }
  return buttons;
}

void EventFeed::queued_position(int& x, int& y) const {
  x = mouse.x;
  y = mouse.y;
  for (const Event& e : queue_)
    if (e.kind == Event::Kind::Move) {
      x = e.a;
      y = e.b;
    }
}

EventFeed::Seen EventFeed::seen_now(int64_t second) const {
  return Seen{changes_, screen::serial, second, keys_taken()};
}

bool EventFeed::same_as_seen(Read what, int64_t second) const {
  if (what == Read::Keyboard && key_waiting()) return false;
  return seen_now(second) == seen_[(int)what];
}

bool EventFeed::nothing_handed(Read what, int64_t second) const {
  return idle_[(int)what] && same_as_seen(what, second);
}

bool EventFeed::nothing_new(Read what, int64_t now, int64_t second) const {
  if (!nothing_handed(what, second)) return false;
  if (queue_.empty()) return true;
  int64_t due = next_due();
  return due >= 0 && now < due;  // only an event waiting for its time is queued
}

void EventFeed::read_done(Read what, int64_t second) {
  idle_[(int)what] = same_as_seen(what, second);
  seen_[(int)what] = seen_now(second);
  // The game knows the buttons as they are now, the press among them.
  if (what == Read::Buttons)
    for (bool& u : unseen_) u = false;
}

// What the queue holds is the window's own business: a replay hands each
// line over when it is due, so its read sleeps whenever nothing was handed.
bool EventFeed::begin_read(Read what, int64_t now, int64_t second, int64_t next_second) {
  replay_wakes_ = nothing_handed(what, second) ? next_second : -1;
  return nothing_new(what, now, second);
}

void EventFeed::end_read(Read what, int64_t now, int64_t second) {
  recorder().read_done(now, replay_wakes_);
  replay_wakes_ = -1;
  read_done(what, second);
}

}  // namespace qv::host
