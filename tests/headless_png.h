// Reads a snapshot PNG back as it is stored: colour type, bit depth, the
// palette and one palette index per pixel.
#pragma once
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

namespace qvtest {

struct StoredPng {
  bool ok = false;
  int width = 0, height = 0;
  int color_type = -1, bit_depth = 0;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  std::vector<uint8_t> indices;   // width x height, one byte each
  uint8_t at(int x, int y) const { return indices[(size_t)y * width + x]; }
};

inline StoredPng read_stored_png(const std::string& path) {
  StoredPng r;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return r;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_bytep> rows;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    r.ok = false;
    return r;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  r.width = (int)png_get_image_width(png, info);
  r.height = (int)png_get_image_height(png, info);
  r.color_type = png_get_color_type(png, info);
  r.bit_depth = png_get_bit_depth(png, info);
  if (r.color_type == PNG_COLOR_TYPE_PALETTE) {
    png_colorp pal = nullptr;
    int n = 0;
    png_get_PLTE(png, info, &pal, &n);
    for (int i = 0; i < n; i++) r.palette.push_back((uint32_t)pal[i].red << 16 | pal[i].green << 8 | pal[i].blue);
    png_set_packing(png);  // 1, 2 and 4-bit indices to one byte each
  }
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != (size_t)r.width) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return r;  // not one byte per pixel: not an indexed picture
  }
  r.indices.assign((size_t)r.width * r.height, 0);
  rows.resize(r.height);
  for (int y = 0; y < r.height; y++) rows[y] = r.indices.data() + (size_t)y * r.width;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  r.ok = true;
  return r;
}

}  // namespace qvtest
