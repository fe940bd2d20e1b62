// Building the plain PNG: signature, IHDR, PLTE, one IDAT of stored
// blocks, IEND, each chunk with its CRC.
#include "platform/headless/png_plain.h"

#include <cstddef>

namespace qv::headless {

namespace {

uint32_t crc32_of(const uint8_t* data, std::size_t size, uint32_t crc = 0) {
  static uint32_t table[256];
  static bool made = false;
  if (!made) {
    for (uint32_t n = 0; n < 256; n++) {
      uint32_t c = n;
      for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    made = true;
  }
  crc = ~crc;
  for (std::size_t i = 0; i < size; i++) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back((uint8_t)(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body) {
  put32(out, (uint32_t)body.size());
  std::size_t at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  put32(out, crc32_of(out.data() + at, body.size() + 4));
}

// A zlib stream of stored blocks: no compression, nothing to depend on.
std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> z = {0x78, 0x01};
  std::size_t at = 0;
  do {
    std::size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back((uint8_t)n);
    z.push_back((uint8_t)(n >> 8));
    z.push_back((uint8_t)~n);
    z.push_back((uint8_t)(~n >> 8));
    z.insert(z.end(), raw.begin() + (long)at, raw.begin() + (long)(at + n));
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, b << 16 | a);
  return z;
}

}  // namespace

std::vector<uint8_t> plain_png(int width, int height, const uint8_t* indices, const uint32_t (&colours)[16]) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  put32(header, (uint32_t)width);
  put32(header, (uint32_t)height);
  header.insert(header.end(), {4, 3, 0, 0, 0});  // 4 bits, palette, deflate, no filter, no interlace
  chunk(png, "IHDR", header);

  std::vector<uint8_t> palette;
  for (uint32_t c : colours) palette.insert(palette.end(), {(uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c});
  chunk(png, "PLTE", palette);

  // Each row: filter type 0, then two pixels a byte, the left one high.
  int row_bytes = (width + 1) / 2;
  std::vector<uint8_t> raw;
  raw.reserve((std::size_t)height * (row_bytes + 1));
  for (int y = 0; y < height; y++) {
    raw.push_back(0);
    const uint8_t* row = indices + (std::size_t)y * width;
    for (int x = 0; x < width; x += 2) {
      uint8_t hi = row[x] & 15, lo = x + 1 < width ? row[x + 1] & 15 : 0;
      raw.push_back((uint8_t)(hi << 4 | lo));
    }
  }
  chunk(png, "IDAT", zlib_stored(raw));
  chunk(png, "IEND", {});

  return png;
}

}  // namespace qv::headless
