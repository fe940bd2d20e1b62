// When frames reach the screen, as the X server sees them: the damage
// extension reports every change to a window's picture, so these figures
// hold for any program, whatever it draws with.
//
//   x_frames first RRGGBB X Y PROGRAM [ARGS...]
//       starts PROGRAM and prints the milliseconds from the fork until a
//       window of it first shows RRGGBB at window point (X, Y); then ends it.
//   x_frames watch WINDOW_ID SECONDS
//       prints, for SECONDS, one line per frame: milliseconds since the
//       start (changes less than 3 ms apart count as one frame).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

int ignore_errors(Display*, XErrorEvent*) { return 0; }

// The colour at a window point as RRGGBB, or -1 when it cannot be read
// (the window is not shown yet).
long colour_at(Display* dpy, Window w, int x, int y) {
  XImage* img = XGetImage(dpy, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return -1;
  unsigned long p = XGetPixel(img, 0, 0);
  auto channel = [&](unsigned long mask) { return (long)((p & mask) >> __builtin_ctzl(mask)); };
  long rgb = channel(img->red_mask) << 16 | channel(img->green_mask) << 8 | channel(img->blue_mask);
  XDestroyImage(img);
  return rgb;
}

bool wait_event(Display* dpy, int timeout_ms) {
  if (XPending(dpy)) return true;
  pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
  return poll(&fd, 1, timeout_ms) > 0;
}

int first_frame(Display* dpy, int damage_event, long want, int x, int y, char** argv) {
  Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);
  Clock::time_point t0 = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[0], argv);
    std::_Exit(127);
  }
  std::vector<Window> watched;
  double found = -1;
  while (found < 0 && ms_since(t0) < 20000) {
    if (!wait_event(dpy, 100)) continue;
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type == CreateNotify) {
      // Changes to it from now on are reported.
      XDamageCreate(dpy, ev.xcreatewindow.window, XDamageReportRawRectangles);
      watched.push_back(ev.xcreatewindow.window);
    } else if (ev.type == damage_event) {
      auto* d = (XDamageNotifyEvent*)&ev;
      if (colour_at(dpy, d->drawable, x, y) == want) found = ms_since(t0);
    }
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  if (found < 0) {
    std::fprintf(stderr, "no window of %s showed %06lX at %d,%d\n", argv[0], want, x, y);
    return 1;
  }
  std::printf("%.1f\n", found);
  return 0;
}

int watch(Display* dpy, int damage_event, Window w, double seconds) {
  XDamageCreate(dpy, w, XDamageReportRawRectangles);
  XSync(dpy, False);
  Clock::time_point t0 = Clock::now();
  double last = -1000;
  while (ms_since(t0) < seconds * 1000) {
    if (!wait_event(dpy, 50)) continue;
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type != damage_event) continue;
    double t = ms_since(t0);
    if (t - last >= 3) std::printf("%.1f\n", t);
    last = t;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
    std::fprintf(stderr, "the X server has no damage extension\n");
    return 1;
  }
  damage_event += XDamageNotify;
  if (argc >= 6 && !std::strcmp(argv[1], "first"))
    return first_frame(dpy, damage_event, std::strtol(argv[2], nullptr, 16), std::atoi(argv[3]), std::atoi(argv[4]),
                       argv + 5);
  if (argc == 4 && !std::strcmp(argv[1], "watch"))
    return watch(dpy, damage_event, (Window)std::strtoul(argv[2], nullptr, 0), std::atof(argv[3]));
  std::fprintf(stderr, "usage: x_frames first RRGGBB X Y PROGRAM [ARGS...] | x_frames watch WINDOW_ID SECONDS\n");
  return 2;
}
