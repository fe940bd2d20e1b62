// A tiny X client for the window tests: asks a window to close the way a
// window manager would (WM_DELETE_WINDOW), saves what a window shows as a
// PNG so a test or a person can look at it, and times how fast a held
// mouse button, or a key, shows on screen.
//
//   x_window_tool close WINDOW_ID
//   x_window_tool snap WINDOW_ID OUT.png
//   x_window_tool pixel WINDOW_ID X Y      prints the colour as RRGGBB
//   x_window_tool wait WINDOW_ID X Y RRGGBB TIMEOUT_MS [PID]
//       looks every few milliseconds until the point shows RRGGBB (status
//       0), for at most TIMEOUT_MS (status 1, the last colour printed), or
//       until process PID has ended (status 3): a colour shown briefly is
//       seen, and the caller starts no process per look
//   x_window_tool region WINDOW_ID L T R B prints a digest of the pixels of
//       the rectangle from (L, T) up to (R, B), so that a test can tell
//       whether an area changed without an image program
//   x_window_tool other TITLE              opens a plain window of another
//       program, named TITLE, to take the focus from the game; runs until killed
//   x_window_tool presses WINDOW_ID AT_X AT_Y PROBE_X PROBE_Y DOWN UP HOLD_MS PHASE...
//       for each PHASE (milliseconds into a wall-clock second, or "random"):
//       put the pointer at AT, press the left button at that phase, hold it
//       HOLD_MS, release; prints one line per press:
//         phase_ms press_to_DOWN_ms held_ok release_to_UP_ms
//       where DOWN and UP are the RRGGBB colours PROBE shows while the
//       button is held and after it is let go, held_ok is 1 when PROBE kept
//       DOWN until the release, and -1 stands for "never within 3 s".
//   x_window_tool keys WINDOW_ID KEYSYM PROBE_X PROBE_Y DOWN UP PHASE...
//       the same for a key (an X keysym name such as "2"), pressed and let
//       go at once, as a tap on it: prints one line per key:
//         phase_ms key_to_DOWN_ms DOWN_to_UP_ms
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

int close_window(Display* dpy, Window win) {
  Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  Atom del = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  XEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.window = win;
  ev.xclient.message_type = protocols;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = (long)del;
  ev.xclient.data.l[1] = CurrentTime;
  if (!XSendEvent(dpy, win, False, NoEventMask, &ev)) return 1;
  XSync(dpy, False);
  return 0;
}

int snap_window(Display* dpy, Window win, const char* path) {
  XWindowAttributes attr;
  if (!XGetWindowAttributes(dpy, win, &attr)) return 1;
  XImage* img = XGetImage(dpy, win, 0, 0, attr.width, attr.height, AllPlanes, ZPixmap);
  if (!img) return 1;
  FILE* f = std::fopen(path, "wb");
  if (!f) return 1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    std::fclose(f);
    return 1;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, attr.width, attr.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<unsigned char> row(attr.width * 3);
  for (int y = 0; y < attr.height; y++) {
    for (int x = 0; x < attr.width; x++) {
      unsigned long p = XGetPixel(img, x, y);
      row[x * 3 + 0] = (unsigned char)((p & img->red_mask) >> __builtin_ctzl(img->red_mask));
      row[x * 3 + 1] = (unsigned char)((p & img->green_mask) >> __builtin_ctzl(img->green_mask));
      row[x * 3 + 2] = (unsigned char)((p & img->blue_mask) >> __builtin_ctzl(img->blue_mask));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  XDestroyImage(img);
  return 0;
}

// The colour at window point (x, y) as 0xRRGGBB, or -1 when it cannot be read.
long read_pixel(Display* dpy, Window win, int x, int y) {
  XImage* img = XGetImage(dpy, win, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return -1;
  unsigned long p = XGetPixel(img, 0, 0);
  unsigned r = (unsigned)((p & img->red_mask) >> __builtin_ctzl(img->red_mask));
  unsigned g = (unsigned)((p & img->green_mask) >> __builtin_ctzl(img->green_mask));
  unsigned b = (unsigned)((p & img->blue_mask) >> __builtin_ctzl(img->blue_mask));
  XDestroyImage(img);
  return (long)((r << 16) | (g << 8) | b);
}

// FNV-1a over the rectangle's RRGGBB values, row by row, with its size.
int print_region(Display* dpy, Window win, int l, int t, int r, int b) {
  if (r <= l || b <= t) return 1;
  XImage* img = XGetImage(dpy, win, l, t, (unsigned)(r - l), (unsigned)(b - t), AllPlanes, ZPixmap);
  if (!img) return 1;
  uint64_t digest = 14695981039346656037ull;
  for (int y = 0; y < b - t; y++)
    for (int x = 0; x < r - l; x++) {
      unsigned long p = XGetPixel(img, x, y);
      uint32_t rgb = (uint32_t)(((p & img->red_mask) >> __builtin_ctzl(img->red_mask)) << 16 |
                                ((p & img->green_mask) >> __builtin_ctzl(img->green_mask)) << 8 |
                                ((p & img->blue_mask) >> __builtin_ctzl(img->blue_mask)));
      for (int k = 0; k < 3; k++) digest = (digest ^ ((rgb >> (8 * k)) & 0xFF)) * 1099511628211ull;
    }
  XDestroyImage(img);
  std::printf("%dx%d %016llx\n", r - l, b - t, (unsigned long long)digest);
  return 0;
}

int print_pixel(Display* dpy, Window win, int x, int y) {
  long c = read_pixel(dpy, win, x, y);
  if (c < 0) return 1;
  std::printf("%06lX\n", c);
  return 0;
}

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

int wait_pixel(Display* dpy, Window win, int x, int y, long want, double timeout_ms, pid_t pid) {
  Clock::time_point start = Clock::now();
  long last = -1;
  for (;;) {
    last = read_pixel(dpy, win, x, y);
    if (last == want) return 0;
    if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) return 3;
    if (ms_since(start) > timeout_ms) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  if (last < 0)
    std::printf("unreadable\n");
  else
    std::printf("%06lX\n", last);
  return 1;
}

// Sleeps until the wall clock stands phase_ms into a second, at least
// 300 ms from now so the screen has settled after the last press.
void sleep_to_phase(int phase_ms) {
  using namespace std::chrono;
  auto now = system_clock::now();
  auto earliest = now + milliseconds(300);
  auto second = time_point_cast<seconds>(earliest);
  auto at = second + milliseconds(phase_ms);
  if (at < earliest) at += seconds(1);
  std::this_thread::sleep_until(at);
}

// Polls the probe point until it shows want; the time it took in ms, or -1.
double wait_for_colour(Display* dpy, Window win, int x, int y, long want, Clock::time_point from) {
  for (;;) {
    if (read_pixel(dpy, win, x, y) == want) return ms_since(from);
    if (ms_since(from) > 3000) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int time_presses(Display* dpy, Window win, int argc, char** argv) {
  if (argc < 11) return 2;
  int at_x = std::atoi(argv[3]), at_y = std::atoi(argv[4]);
  int probe_x = std::atoi(argv[5]), probe_y = std::atoi(argv[6]);
  long down = std::strtol(argv[7], nullptr, 16), up = std::strtol(argv[8], nullptr, 16);
  int hold_ms = std::atoi(argv[9]);
  int dummy;
  if (!XTestQueryExtension(dpy, &dummy, &dummy, &dummy, &dummy)) {
    std::fprintf(stderr, "x_window_tool: the X server has no XTEST extension\n");
    return 2;
  }
  std::mt19937 random(std::random_device{}());
  for (int i = 10; i < argc; i++) {
    int phase = !std::strcmp(argv[i], "random") ? (int)(random() % 1000) : std::atoi(argv[i]);
    // The pointer goes there well before the press, as a hand would move it.
    XWarpPointer(dpy, None, win, 0, 0, 0, 0, at_x, at_y);
    XSync(dpy, False);
    sleep_to_phase(phase);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XFlush(dpy);
    Clock::time_point pressed = Clock::now();
    double to_down = wait_for_colour(dpy, win, probe_x, probe_y, down, pressed);
    // Held: the probe must stay on the held colour until the release.
    bool held_ok = to_down >= 0;
    while (ms_since(pressed) < hold_ms) {
      if (held_ok && read_pixel(dpy, win, probe_x, probe_y) != down) held_ok = false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    Clock::time_point released = Clock::now();
    double to_up = wait_for_colour(dpy, win, probe_x, probe_y, up, released);
    std::printf("%d %.1f %d %.1f\n", phase, to_down, held_ok ? 1 : 0, to_up);
    std::fflush(stdout);
  }
  return 0;
}

int time_keys(Display* dpy, Window win, int argc, char** argv) {
  if (argc < 9) return 2;
  KeySym sym = XStringToKeysym(argv[3]);
  KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
  int probe_x = std::atoi(argv[4]), probe_y = std::atoi(argv[5]);
  long down = std::strtol(argv[6], nullptr, 16), up = std::strtol(argv[7], nullptr, 16);
  int dummy;
  if (code == 0) {
    std::fprintf(stderr, "x_window_tool: no key \"%s\"\n", argv[3]);
    return 2;
  }
  if (!XTestQueryExtension(dpy, &dummy, &dummy, &dummy, &dummy)) {
    std::fprintf(stderr, "x_window_tool: the X server has no XTEST extension\n");
    return 2;
  }
  std::mt19937 random(std::random_device{}());
  for (int i = 8; i < argc; i++) {
    int phase = !std::strcmp(argv[i], "random") ? (int)(random() % 1000) : std::atoi(argv[i]);
    sleep_to_phase(phase);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
    Clock::time_point pressed = Clock::now();
    double to_down = wait_for_colour(dpy, win, probe_x, probe_y, down, pressed);
    Clock::time_point sunk = Clock::now();
    double to_up = to_down < 0 ? -1 : wait_for_colour(dpy, win, probe_x, probe_y, up, sunk);
    std::printf("%d %.1f %.1f\n", phase, to_down, to_up);
    std::fflush(stdout);
  }
  return 0;
}

// A window that went away between the caller's look and ours is an answer,
// not a crash.
int quiet_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

[[noreturn]] void other_window(Display* dpy, const char* title) {
  Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 320, 200, 0, 0, 0xFFFFFF);
  XStoreName(dpy, w, title);
  XSelectInput(dpy, w, ExposureMask | KeyPressMask | ButtonPressMask);
  XMapWindow(dpy, w);
  XFlush(dpy);
  for (;;) {
    XEvent ev;
    XNextEvent(dpy, &ev);
  }
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s close WINDOW | snap WINDOW OUT.png | pixel WINDOW X Y | region WINDOW L T R B\n"
                 "       | wait WINDOW X Y RRGGBB TIMEOUT_MS [PID]\n"
                 "       | other TITLE\n"
                 "       | presses WINDOW AT_X AT_Y PROBE_X PROBE_Y DOWN UP HOLD_MS PHASE...\n"
                 "       | keys WINDOW KEYSYM PROBE_X PROBE_Y DOWN UP PHASE...\n",
                 argv[0]);
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "%s: no X display\n", argv[0]);
    return 2;
  }
  XSetErrorHandler(quiet_error);
  Window win = (Window)std::strtoul(argv[2], nullptr, 0);
  int rc = 2;
  if (!std::strcmp(argv[1], "close"))
    rc = close_window(dpy, win);
  else if (!std::strcmp(argv[1], "snap") && argc >= 4)
    rc = snap_window(dpy, win, argv[3]);
  else if (!std::strcmp(argv[1], "pixel") && argc >= 5)
    rc = print_pixel(dpy, win, std::atoi(argv[3]), std::atoi(argv[4]));
  else if (!std::strcmp(argv[1], "wait") && argc >= 7)
    rc = wait_pixel(dpy, win, std::atoi(argv[3]), std::atoi(argv[4]), std::strtol(argv[5], nullptr, 16),
                    std::atof(argv[6]), argc >= 8 ? (pid_t)std::atol(argv[7]) : 0);
  else if (!std::strcmp(argv[1], "region") && argc >= 7)
    rc = print_region(dpy, win, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
  else if (!std::strcmp(argv[1], "other"))
    other_window(dpy, argv[2]);
  else if (!std::strcmp(argv[1], "presses"))
    rc = time_presses(dpy, win, argc, argv);
  else if (!std::strcmp(argv[1], "keys"))
    rc = time_keys(dpy, win, argc, argv);
  XCloseDisplay(dpy);
  return rc;
}
