// Saving and putting back screen rectangles in the kit's image layout:
// a 4-byte header (width-1, height-1, 16-bit little endian), then per row
// four plane blocks of ceil(width/8) bytes, colour bit 3 first, leftmost
// pixel in the top bit.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/kit/draw_state.h"
#include "platform/kit/graphics.h"
#include "platform/kit/raster.h"
#include "platform/screen/screen.h"

namespace qv::kit {

namespace {

// The largest side the 16-bit header can describe.
constexpr int64_t MAX_SIDE = 65536;

struct Shape {
  int64_t width = 0, height = 0;
  int64_t row_bytes() const { return (width + 7) / 8; }
  int64_t bytes() const { return 4 + height * 4 * row_bytes(); }
};

// A rectangle given corner to corner; left > right, top > bottom or a side
// the header cannot hold gives an empty shape.
Shape shape_of(int left, int top, int right, int bottom) {
  const int64_t w = int64_t{right} - left + 1, h = int64_t{bottom} - top + 1;
  if (w < 1 || h < 1 || w > MAX_SIDE || h > MAX_SIDE) return {};
  return {w, h};
}

}  // namespace

}  // namespace qv::kit

namespace qv {

// 0 for a rectangle that cannot be saved.
unsigned imagesize(int left, int top, int right, int bottom) {
  const kit::Shape s = kit::shape_of(left, top, right, bottom);
  return s.width == 0 ? 0u : static_cast<unsigned>(s.bytes());
}

// Writes exactly imagesize(left, top, right, bottom) bytes; pixels off the
// page are saved as colour 0.
void getimage(int left, int top, int right, int bottom, void* bitmap) {
  const kit::Shape s = kit::shape_of(left, top, right, bottom);
  if (s.width == 0 || bitmap == nullptr) return;
  auto* out = static_cast<uint8_t*>(bitmap);
  out[0] = static_cast<uint8_t>((s.width - 1) & 0xFF);
  out[1] = static_cast<uint8_t>((s.width - 1) >> 8);
  out[2] = static_cast<uint8_t>((s.height - 1) & 0xFF);
  out[3] = static_cast<uint8_t>((s.height - 1) >> 8);
  const int64_t rb = s.row_bytes();
  std::memset(out + 4, 0, static_cast<size_t>(s.bytes() - 4));

  const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(int64_t{left} + s.width - 1, screen::WIDTH - 1);
  const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(int64_t{top} + s.height - 1, screen::HEIGHT - 1);
  for (int64_t y = y0; y <= y1; ++y) {
    uint8_t* row = out + 4 + (y - top) * 4 * rb;
    for (int64_t x = x0; x <= x1; ++x) {
      const uint8_t c = screen::pixels[y][x];
      const int64_t i = x - left;
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (i & 7));
      for (int plane = 0; plane < 4; ++plane)
        if (c & (8 >> plane)) row[plane * rb + (i >> 3)] |= bit;
    }
  }
}

// Draws an image with its top left corner at (left, top). The operation
// combines each image pixel s with the screen pixel d: 0 copy (s), 1 XOR,
// 2 OR, 3 AND, 4 the inverted image (~s). Other operations draw nothing.
// Only the on-page part of the image is read.
void putimage(int left, int top, const void* bitmap, int op) {
  if (bitmap == nullptr || op < PUT_COPY || op > PUT_NOT) return;
  const auto* in = static_cast<const uint8_t*>(bitmap);
  const int64_t w = (in[0] | in[1] << 8) + 1, h = (in[2] | in[3] << 8) + 1;
  const int64_t rb = (w + 7) / 8;
  const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(int64_t{left} + w - 1, screen::WIDTH - 1);
  const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(int64_t{top} + h - 1, screen::HEIGHT - 1);
  for (int64_t y = y0; y <= y1; ++y) {
    const uint8_t* row = in + 4 + (y - top) * 4 * rb;
    uint8_t* dst = screen::pixels[y];
    for (int64_t x = x0; x <= x1; ++x) {
      const int64_t i = x - left;
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (i & 7));
      uint8_t s = 0;
      for (int plane = 0; plane < 4; ++plane)
        if (row[plane * rb + (i >> 3)] & bit) s |= static_cast<uint8_t>(8 >> plane);
      uint8_t& d = dst[x];
      switch (op) {
        case PUT_COPY: d = s; break;
        case PUT_XOR: d ^= s; break;
        case PUT_OR: d |= s; break;
        case PUT_AND: d &= s; break;
        case PUT_NOT: d = static_cast<uint8_t>(~s & 15); break;
      }
    }
  }
  screen::changed((int)x0, (int)y0, (int)x1, (int)y1);
}

}  // namespace qv
