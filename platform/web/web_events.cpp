// Handing the page's queued events to the host, one button change a read.
#include "platform/web/web_events.h"

#include "platform/host/host.h"

namespace qv::web {

namespace {
bool is_button(const Event& e) {
  return (e.kind == Event::Kind::Down || e.kind == Event::Kind::Up) && e.a >= 0 && e.a <= 2;
}
}  // namespace

bool EventFeed::feed(int64_t now, bool one_button_change) {
  bool any = false, moved = false;
  while (!queue_.empty()) {
    Event e = queue_.front();
    if (one_button_change && is_button(e)) {
      if (e.kind == Event::Kind::Up && release_waits(e, now)) return any;
      if (moved) return any;  // the next read takes it, after the game has read the position
    }
    queue_.pop_front();
    any = true;
    switch (e.kind) {
      case Event::Kind::Move:
        host::mouse_moved(e.a, e.b);
        moved = true;
        break;
      case Event::Kind::Down:
      case Event::Kind::Up: {
        if (!is_button(e)) break;
        bool down = e.kind == Event::Kind::Down;
        bool was = (host::mouse.buttons >> e.a) & 1;
        if (down && !was) {
          press_time_[e.a] = now;
          unseen_[e.a] = true;
        }
        host::mouse_button(e.a, down);
        if (was != down && one_button_change) return true;
        break;
      }
      case Event::Kind::Key: host::push_key(e.a); break;
      case Event::Kind::ExtendedKey: host::push_extended_key(e.a); break;
      case Event::Kind::Focus:
        // Going away lets go of a held button, a change of its own.
        if (host::focus_changed(e.a != 0) && one_button_change) return true;
        break;
    }
  }
  return any;
}

bool EventFeed::release_waits(const Event& up, int64_t now) const {
  if (up.b == NO_HOLD && !unseen_[up.a]) return false;
  return now < press_time_[up.a] + MIN_HOLD_MS;
}

int64_t EventFeed::next_due() const {
  if (queue_.empty()) return -1;
  const Event& e = queue_.front();
  if (e.kind != Event::Kind::Up || !is_button(e)) return -1;
  if (e.b == NO_HOLD && !unseen_[e.a]) return -1;
  return press_time_[e.a] + MIN_HOLD_MS;
}

void EventFeed::buttons_read() {
  for (bool& u : unseen_) u = false;
}

}  // namespace qv::web
