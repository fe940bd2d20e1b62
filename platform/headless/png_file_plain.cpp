// The snapshot's PNG file in the wasm builds, which have no libpng: the same
// picture as the native build writes, in bytes of our own making.
#include "platform/headless/png_file.h"
#include "platform/headless/png_plain.h"
#include "platform/host/whole_file.h"

namespace qv::headless {

bool write_indexed_png(const std::string& path, int width, int height, const uint8_t* indices,
                       const uint32_t (&colours)[16], std::string& error) {
  std::vector<uint8_t> png = plain_png(width, height, indices, colours);
  return host::write_whole_file(path, png.data(), png.size(), error);
}

}  // namespace qv::headless
