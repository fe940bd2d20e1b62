// Two ways the window's game can end from outside besides a close: a hang-up
// of its terminal, and the display going away under it.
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
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return;
  if (void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
    using Handler = int (*)(void*);
    if (auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler"))) set(on_display_lost);
    dlclose(xlib);
  }
}

}  // namespace qv::sdl
