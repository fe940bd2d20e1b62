// Do two indexed PNG files hold the same picture (size, palette, pixels)?
// Exit status 0 when they do; otherwise 1 and where they first differ.
#include <cstdio>

#include "headless_png.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png_pixels_same A.png B.png\n");
    return 2;
  }
  qvtest::StoredPng a = qvtest::read_stored_png(argv[1]), b = qvtest::read_stored_png(argv[2]);
  if (!a.ok || !b.ok) {
    std::printf("cannot read %s as an indexed PNG\n", !a.ok ? argv[1] : argv[2]);
    return 1;
  }
  if (a.width != b.width || a.height != b.height) {
    std::printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
    return 1;
  }
  if (a.palette != b.palette) {
    std::printf("palettes differ\n");
    return 1;
  }
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++)
      if (a.at(x, y) != b.at(x, y)) {
        std::printf("pixel (%d,%d) differs: %d and %d\n", x, y, a.at(x, y), b.at(x, y));
        return 1;
      }
  return 0;
}
