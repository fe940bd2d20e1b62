// Compares two RGB snapshots of the window (as x_window_tool snap writes
// them): prints how many pixels differ and by how much at most, in steps of
// one colour channel. Exits 1 when they cannot be read or differ in size.
//
//   png_compare A.png B.png [X Y W H]   prints "differing N largest D",
//       leaving out the rectangle X, Y, W x H when given
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool read_rgb(const char* path, int& w, int& h, std::vector<unsigned char>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  w = (int)image.width;
  h = (int)image.height;
  rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 7) {
    std::fprintf(stderr, "usage: %s A.png B.png [X Y W H]\n", argv[0]);
    return 2;
  }
  int ox = 0, oy = 0, ow = 0, oh = 0;
  if (argc == 7) {
    ox = std::atoi(argv[3]);
    oy = std::atoi(argv[4]);
    ow = std::atoi(argv[5]);
    oh = std::atoi(argv[6]);
  }
  int aw, ah, bw, bh;
  std::vector<unsigned char> a, b;
  if (!read_rgb(argv[1], aw, ah, a) || !read_rgb(argv[2], bw, bh, b)) {
    std::fprintf(stderr, "cannot read %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  if (aw != bw || ah != bh) {
    std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", aw, ah, bw, bh);
    return 1;
  }
  long differing = 0;
  int largest = 0;
  for (size_t i = 0; i < a.size(); i += 3) {
    int x = (int)(i / 3 % aw), y = (int)(i / 3 / aw);
    if (x >= ox && x < ox + ow && y >= oy && y < oy + oh) continue;
    int d = 0;
    for (int c = 0; c < 3; c++) d = std::max(d, std::abs(a[i + c] - b[i + c]));
    differing += d > 0;
    largest = std::max(largest, d);
  }
  std::printf("differing %ld largest %d\n", differing, largest);
  return 0;
}
