// An indexed-colour PNG made without libpng or zlib (the wasm builds have
// neither): 4-bit palette of 16 colours, image data in stored deflate
// blocks. Larger than a compressed file, but every decoder reads the same
// palette and pixels from it.
#pragma once
#include <cstdint>
#include <vector>

namespace qv::headless {

// width x height palette indices (the low four bits count), one byte each,
// row by row; colours as 0xRRGGBB. Returns the whole file.
std::vector<uint8_t> plain_png(int width, int height, const uint8_t* indices, const uint32_t (&colours)[16]);

}  // namespace qv::headless
