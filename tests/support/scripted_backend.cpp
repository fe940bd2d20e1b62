/*
 * Plays a test's timed script into the host's input while the game polls. The scripting calls only
 * queue actions by virtual time; input reads and pauses move the clock through advance(), which
 * runs whatever has fallen due before it returns to the game. A BackendScope goes around the run,
 * because keys, buttons and flags live in the host and would otherwise carry over from one test to
 * the next.
 */
#include "support/scripted_backend.h"

#include "platform/host/host.h"
#include "platform/kit/graphics.h"
#include "platform/mouse/interrupt.h"
#include "toolkit/screenstore.h"

namespace qvtest {

namespace host = qv::host;

void ScriptedBackend::at(int64_t ms, Action action) {
  actions_.emplace(ms, std::move(action));
  if (ms > last_action_) last_action_ = ms;
}

void ScriptedBackend::move(int64_t ms, int x, int y) {
  at(ms, [x, y] { host::mouse_moved(x, y); });
}

void ScriptedBackend::press(int64_t ms, int x, int y, int button) {
  // Queued 5 ms ahead: click(100, x, y) moves at 95, presses at 100 and, with the default hold,
  // releases at 130.
  move(ms - PRESS_AFTER_MOVE_MS, x, y);
  at(ms, [button] { host::mouse_button(button, true); });
}

void ScriptedBackend::release(int64_t ms, int button) {
  at(ms, [button] { host::mouse_button(button, false); });
}

void ScriptedBackend::click(int64_t ms, int x, int y, int hold_ms) {
  press(ms, x, y);
  release(ms + hold_ms);
}

void ScriptedBackend::key(int64_t ms, int code) {
  at(ms, [code] { host::push_key(code); });
}

void ScriptedBackend::extended_key(int64_t ms, int code) {
  at(ms, [code] { host::push_extended_key(code); });
}

void ScriptedBackend::type(int64_t ms, const std::string& text) {
  for (unsigned char c : text) key(ms, c);
}

void ScriptedBackend::close(int64_t ms) {
  at(ms, [] { host::close_now(); });
}

void ScriptedBackend::advance(int64_t ms) {
  int64_t end = now_ + ms;
  // Step through the actions in time order, so that a press and its release
  // inside one long pause both happen (and one is seen as held no longer).
  while (!actions_.empty() && actions_.begin()->first <= end) {
    auto it = actions_.begin();
    // An action queued for a time already past runs now, without turning the clock back.
    if (it->first > now_) now_ = it->first;
    Action action = std::move(it->second);
    // Taken out before it runs, so an action that throws is not run again by the next advance.
    actions_.erase(it);
    action();
  }
  now_ = end;
}

void ScriptedBackend::input_read(host::Read) {
  advance(1);
  // With the last action at 130 and the default overrun of 60000, the first read past 60130
  // throws.
  if (actions_.empty() && now_ > last_action_ + overrun_)
    throw ScriptOverrun("the script ran out and the game is still polling");
}

static void release_everything() {
  host::clear_keys();
  for (int b = 0; b < 3; b++) host::mouse_button(b, false);
  host::set_close_hook(nullptr);
  host::away = false;
  host::dos_clock = false;
  host::dos = false;
}

BackendScope::BackendScope(host::Backend& backend) {
  release_everything();
  host::set_backend(&backend);
}

BackendScope::~BackendScope() {
  host::set_backend(nullptr);
  release_everything();
}

void enter_graphics() {
  qv::registerbgidriver(qv::Display_driver);
  int driver = qv::DRIVER_VGA, mode = qv::MODE_640X350;
  qv::initgraph(&driver, &mode, "");
  qv::setbkcolor(1);
  qv::setpalette(1, 0);
  qv::setpalette(8, 8);
  qv::cleardevice();
  qv::settextstyle(0, 0, 1);
  qv::setlinestyle(0, 0, 1);
  qv::Registers regs{};
  regs.x.ax = 0;
  qv::int86(0x33, &regs, &regs);
  // Static, because Screenstore still points here after the return.
  static unsigned char store[qv::SCREENSTORE_SIZE];
  qv::Screenstore = store;
}

}  // namespace qvtest
