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
      if (e.kind == Event::Kind::Up && now < press_time_[e.a] + MIN_HOLD_MS) return any;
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
        if (down && !was) press_time_[e.a] = now;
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

int64_t EventFeed::next_due() const {
  if (queue_.empty()) return -1;
  const Event& e = queue_.front();
  if (e.kind == Event::Kind::Up && is_button(e)) return press_time_[e.a] + MIN_HOLD_MS;
  return -1;
}

}  // namespace qv::web
