// The snapshot's PNG file through libpng, made in memory and written in one
// go (libpng's own file writer removes the file when a write fails).
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/headless/png_file.h"
#include "platform/host/whole_file.h"

namespace qv::headless {

bool write_indexed_png(const std::string& path, int width, int height, const uint8_t* indices,
                       const uint32_t (&colours)[16], std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = (png_uint_32)width;
  image.height = (png_uint_32)height;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;

  uint8_t colormap[16 * 3];
  for (int i = 0; i < 16; i++) {
    colormap[3 * i] = (uint8_t)(colours[i] >> 16);
    colormap[3 * i + 1] = (uint8_t)(colours[i] >> 8);
    colormap[3 * i + 2] = (uint8_t)colours[i];
  }
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, indices, width, colormap)) {
    error = image.message[0] ? image.message : "cannot make the picture";
    png_image_free(&image);
    return false;
  }
  std::vector<uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, indices, width, colormap)) {
    error = image.message[0] ? image.message : "cannot make the picture";
    png_image_free(&image);
    return false;
  }
  return host::write_whole_file(path, png.data(), size, error);
}

}  // namespace qv::headless
