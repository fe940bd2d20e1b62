// The snapshot's PNG file in the wasm builds, which have no libpng: the same
// picture as the native build writes, in bytes of our own making.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/headless/png_file.h"
#include "platform/web/png_plain.h"

namespace qv::headless {

bool write_indexed_png(const std::string& path, int width, int height, const uint8_t* indices,
                       const uint32_t (&colours)[16], std::string& error) {
  std::vector<uint8_t> png = web::plain_png(width, height, indices, colours);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  if (std::fclose(f) != 0) ok = false;
  if (!ok) error = "the file could not be written in full";
  return ok;
}

}  // namespace qv::headless
