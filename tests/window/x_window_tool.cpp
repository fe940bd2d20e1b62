// A tiny X client for the window tests: asks a window to close the way a
// window manager would (WM_DELETE_WINDOW), and saves what a window shows
// as a PNG so a test or a person can look at it.
//
//   x_window_tool close WINDOW_ID
//   x_window_tool snap WINDOW_ID OUT.png
//   x_window_tool pixel WINDOW_ID X Y      prints the colour as RRGGBB
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

int print_pixel(Display* dpy, Window win, int x, int y) {
  XImage* img = XGetImage(dpy, win, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return 1;
  unsigned long p = XGetPixel(img, 0, 0);
  unsigned r = (unsigned)((p & img->red_mask) >> __builtin_ctzl(img->red_mask));
  unsigned g = (unsigned)((p & img->green_mask) >> __builtin_ctzl(img->green_mask));
  unsigned b = (unsigned)((p & img->blue_mask) >> __builtin_ctzl(img->blue_mask));
  std::printf("%02X%02X%02X\n", r, g, b);
  XDestroyImage(img);
  return 0;
}

// A window that went away between the caller's look and ours is an answer,
// not a crash.
int quiet_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s close WINDOW | snap WINDOW OUT.png | pixel WINDOW X Y\n", argv[0]);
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
  if (!std::strcmp(argv[1], "close")) rc = close_window(dpy, win);
  else if (!std::strcmp(argv[1], "snap") && argc >= 4) rc = snap_window(dpy, win, argv[3]);
  else if (!std::strcmp(argv[1], "pixel") && argc >= 5) rc = print_pixel(dpy, win, std::atoi(argv[3]), std::atoi(argv[4]));
  XCloseDisplay(dpy);
  return rc;
}
