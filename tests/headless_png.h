// Reads PNGs back with libpng; a snapshot as it is stored: colour type,
// bit depth, the palette and one palette index per pixel.
#pragma once
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qvtest {

// What a PNG's header says.
struct PngHeader {
  int width = 0, height = 0;
  int color_type = -1, bit_depth = 0;
};

// Reads the PNG at path with libpng: its header into `header`, then
// `rows_to(png, info)` sets up any transforms and gives the buffer its rows
// go to, one after another (nullptr: not a picture the caller reads; it
// stops there). True when the whole picture and the chunks after it were
// read, every chunk's CRC checked.
template <class RowsTo>
bool read_png(const std::string& path, PngHeader& header, RowsTo rows_to) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_bytep> rows;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  header.width = (int)png_get_image_width(png, info);
  header.height = (int)png_get_image_height(png, info);
  header.color_type = png_get_color_type(png, info);
  header.bit_depth = png_get_bit_depth(png, info);
  std::vector<uint8_t>* out = rows_to(png, info);
  if (out) {
    std::size_t row_bytes = png_get_rowbytes(png, info);
    out->assign(row_bytes * header.height, 0);
    rows.resize(header.height);
    for (int y = 0; y < header.height; y++) rows[y] = out->data() + (std::size_t)y * row_bytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return out != nullptr;
}

struct StoredPng : PngHeader {
  bool ok = false;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  std::vector<uint8_t> indices;   // width x height, one byte each
  uint8_t at(int x, int y) const { return indices[(size_t)y * width + x]; }
};

inline StoredPng read_stored_png(const std::string& path) {
  StoredPng r;
  r.ok = read_png(path, r, [&r](png_structp png, png_infop info) -> std::vector<uint8_t>* {
    if (r.color_type == PNG_COLOR_TYPE_PALETTE) {
      png_colorp pal = nullptr;
      int n = 0;
      png_get_PLTE(png, info, &pal, &n);
      for (int i = 0; i < n; i++) r.palette.push_back((uint32_t)pal[i].red << 16 | pal[i].green << 8 | pal[i].blue);
      png_set_packing(png);  // 1, 2 and 4-bit indices to one byte each
    }
    png_read_update_info(png, info);
    // Not one byte per pixel: not an indexed picture.
    return png_get_rowbytes(png, info) == (size_t)r.width ? &r.indices : nullptr;
  });
  return r;
}

}  // namespace qvtest
