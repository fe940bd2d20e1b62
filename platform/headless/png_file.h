// Writing an indexed-colour PNG file: libpng in the native builds, a plain
// writer of our own in the wasm builds (which have no libpng).
#pragma once
#include <cstdint>
#include <string>

namespace qv::headless {

// width x height palette indices 0..15, one byte each, row by row; colours
// as 0xRRGGBB. False with a reason when the file cannot be written.
bool write_indexed_png(const std::string& path, int width, int height, const uint8_t* indices,
                       const uint32_t (&colours)[16], std::string& error);

}  // namespace qv::headless
