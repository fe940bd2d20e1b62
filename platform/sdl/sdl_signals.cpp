// Two ways the window's game can end from outside besides a close: a hang-up
// of its terminal, and the display going away under it; and an X error that
// comes too late to matter.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include "platform/host/host.h"
#include "platform/sdl/sdl_window.h"

namespace qv::sdl {

namespace {

// DEPARTURE: a hang-up ends the game as a close does (DEPARTURES.md, Name entry).
// SDL turns SIGTERM into a quit event, so a hang-up is passed on as one.
extern "C" void on_hangup(int) { kill(getpid(), SIGTERM); }

// DEPARTURE: a lost display keeps the name typed so far, status 4 (DEPARTURES.md, Name entry).
// Xlib calls this when the connection to the X server is lost, and ends
// the program with status 1 if it returns; it never does.
extern "C" int on_display_lost(void*) { host::display_lost(); }

// As the window goes, SDL may still have a wake-up on its way to it on a
// second connection of its own, and the server's answer that the window is
// gone is read as SDL closes that connection: Xlib's default handler then
// ended the program with status 1 and "X Error", after a farewell that
// went well. Until then an error is Xlib's, as ever.
using XErrorHandler = int (*)(void*, void*);
XErrorHandler xlib_default = nullptr;
bool window_going = false;
extern "C" int on_x_error(void* display, void* error) {
  return window_going || !xlib_default ? 0 : xlib_default(display, error);
}

// Xlib as SDL loaded it (only on X11), or nullptr.
void* loaded_xlib() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return nullptr;
  return dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
}

}  // namespace

void watch_hangup_and_display() {
  struct sigaction terminate {};
  if (sigaction(SIGTERM, nullptr, &terminate) == 0 && terminate.sa_handler != SIG_DFL &&
      terminate.sa_handler != SIG_IGN) {
    struct sigaction hangup {};
    hangup.sa_handler = on_hangup;
    sigemptyset(&hangup.sa_mask);
    sigaction(SIGHUP, &hangup, nullptr);
  }
  // SDL loads Xlib itself (and only on X11): its handler is set through the
  // library SDL already holds, so nothing here links it.
  if (void* xlib = loaded_xlib()) {
    using Handler = int (*)(void*);
    if (auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler"))) set(on_display_lost);
    dlclose(xlib);
  }
}

// Set before SDL starts: SDL keeps the handler it finds and puts it back
// as it closes its connections, where the late answer is read. Xlib stays
// loaded (the handle is kept) for as long as the program runs.
void watch_late_x_errors() {
  static void* xlib = nullptr;
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (xlib || !driver || SDL_strcmp(driver, "x11") != 0) return;
  xlib = dlopen("libX11.so.6", RTLD_LAZY);
  if (!xlib) return;
  if (auto set = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(xlib, "XSetErrorHandler")))
    xlib_default = set(on_x_error);
}

void ignore_x_errors_from_now() { window_going = true; }

}  // namespace qv::sdl
