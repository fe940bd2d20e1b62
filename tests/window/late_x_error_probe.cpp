// A stand-in for the game's end in the window: it opens the game's window,
// closes it as the game does when it ends, and then has the X server answer
// a request about the window that is gone, as a wake-up SDL still had on
// its way to it can. The program must end with its own status, 0, not with
// Xlib's 1 and its "X Error" message.
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/host/host.h"
#include "platform/sdl/sdl_backend.h"
#include "toolkit/kit.h"

namespace {

// A top-level window named title, looked for below root.
Window named(Display* dpy, Window root, const char* title) {
  Window parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(dpy, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; i++) {
    char* name = nullptr;
    if (XFetchName(dpy, children[i], &name) && name) {
      if (!std::strcmp(name, title)) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

int main() {
  std::unique_ptr<qv::host::Backend> window = qv::sdl::make_backend({});
  qv::host::set_backend(window.get());
  if (qv::registerbgidriver(qv::Display_driver) < 0) return 3;
  int driver = qv::DRIVER_VGA, mode = qv::MODE_640X350;
  qv::initgraph(&driver, &mode, "");
  qv::delay(100);

  Display* other = XOpenDisplay(nullptr);
  if (!other) return 3;
  Window game = 0;
  for (int i = 0; i < 100 && !game; i++) {
    game = named(other, DefaultRootWindow(other), "Quorvane");
    if (!game) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!game) return 3;

  window->finish(0);
  XEvent wake;
  std::memset(&wake, 0, sizeof wake);
  wake.xclient.type = ClientMessage;
  wake.xclient.window = game;
  wake.xclient.format = 32;
  XSendEvent(other, game, False, NoEventMask, &wake);
  XSync(other, False);  // the server's answer, BadWindow, is read here
  XCloseDisplay(other);
  return 0;
}
