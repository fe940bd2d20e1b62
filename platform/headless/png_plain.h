// PNG files made without libpng or zlib (the wasm builds and the build's
// own tools have neither). The indexed-colour snapshot: 4-bit palette of 16
// colours, image data in stored deflate blocks; larger than a compressed
// file, but every decoder reads the same palette and pixels from it. The
// true-colour picture with alpha (the desktop icons): compressed with the
// fixed codes of deflate, which suit large even areas well.
#pragma once
#include <cstdint>
#include <vector>

namespace qv::headless {

// width x height palette indices (the low four bits count), one byte each,
// row by row; colours as 0xRRGGBB. Returns the whole file.
std::vector<uint8_t> plain_png(int width, int height, const uint8_t* indices, const uint32_t (&colours)[16]);

// width x height pixels of four bytes (red, green, blue, alpha), row by
// row. Returns the whole file.
std::vector<uint8_t> plain_png_rgba(int width, int height, const uint8_t* rgba);

// A zlib stream of `raw` in one deflate block of fixed codes, with repeats
// found over the last 32 KiB. Any inflater reads it back.
std::vector<uint8_t> zlib_fixed(const std::vector<uint8_t>& raw);

}  // namespace qv::headless
