// Fuzzing the splash reader: any header values, any picture data, drawn
// into a cleared page.
#include <algorithm>
#include <cstring>

#include "PCX_SCRN/pcx_scrn.h"
#include "fuzz/fuzz_targets.h"
#include "platform/kit/graphics.h"
#include "platform/screen/screen.h"

namespace qvfuzz {

namespace {

constexpr const char* SPLASH_TARGET = "splash";
constexpr const char* FILE_NAME = "SPLASH.PCX";
constexpr int LEFT = 120, TOP = 25, BAND = 50;

namespace screen = qv::screen;

int Word(const uint8_t* data, int at) { return data[at] | data[at + 1] << 8; }

// Where the format lets a picture show: from (120, 25), no wider than the
// header's bounds nor its lines' bytes, no lower than its last whole band.
// right and bottom are one past the area; an empty area for a refused file.
void Picture_area(const uint8_t* data, size_t size, int& right, int& bottom) {
  right = LEFT;
  bottom = TOP;
  if (size < 128 || data[0] != 10) return;
  long width = (long)Word(data, 8) - Word(data, 4) + 1;
  long height = (long)Word(data, 10) - Word(data, 6) + 1;
  long line_pixels = 8L * Word(data, 66);
  if (width < 1 || height < 1) return;
  if (width > line_pixels) width = line_pixels;
  right = (int)std::min<long>(LEFT + width, screen::WIDTH);
  bottom = (int)std::min<long>(TOP + height / BAND * BAND, screen::HEIGHT);
}

bool All_zero(const uint8_t* p, int count) {
  static const uint8_t zeros[screen::WIDTH] = {};
  return count <= 0 || std::memcmp(p, zeros, (size_t)count) == 0;
}

// Eight pixels at a time: each byte 0 or 8 leaves nothing under ~8.
bool Only_zero_or_8(const uint8_t* p, int count) {
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    uint64_t eight;
    std::memcpy(&eight, p + x, 8);
    if (eight & ~0x0808080808080808ull) return false;
  }
  for (; x < count; x++)
    if (p[x] & ~8) return false;
  return true;
}

}  // namespace

void Splash_input(const uint8_t* data, size_t size) {
  static bool graphics = false;
  if (!graphics) {
    int driver = qv::DRIVER_VGA, mode = qv::MODE_640X350;
    qv::initgraph(&driver, &mode, "");
    graphics = true;
  }
  std::memset(screen::pixels, 0, sizeof screen::pixels);
  Write_input(SPLASH_TARGET, FILE_NAME, data, size);
  if (qv::Draw_a_pcx_screen(FILE_NAME) != 1) Broken(SPLASH_TARGET, "a picture file that opens did not answer 1");

  int right, bottom;
  Picture_area(data, size, right, bottom);
  for (int y = 0; y < screen::HEIGHT; y++) {
    const uint8_t* row = screen::pixels[y];
    if (y < TOP || y >= bottom) {
      if (!All_zero(row, screen::WIDTH)) Broken(SPLASH_TARGET, "drew on a row outside the picture's bands");
      continue;
    }
    if (!All_zero(row, LEFT) || !All_zero(row + right, screen::WIDTH - right))
      Broken(SPLASH_TARGET, "drew left or right of the picture");
    if (!Only_zero_or_8(row + LEFT, right - LEFT)) Broken(SPLASH_TARGET, "drew in a colour other than 8");
  }
}

}  // namespace qvfuzz
