// The browser backend's pieces that need no browser: the PNG files the wasm
// runner writes without libpng.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "headless_png.h"
#include "platform/headless/png_plain.h"

namespace web_portable_test {

// The plain writer's files, read back by libpng.
struct PngCase {
  const char* name;
  int width, height;
};

TEST(PlainPng, DecodesToTheSamePaletteAndPixels) {
  const PngCase cases[] = {
      {"the page, several stored blocks", 640, 350},
      {"the text screen", 640, 400},
      {"an odd width", 3, 2},
      {"one pixel", 1, 1},
  };
  uint32_t colours[16];
  for (int i = 0; i < 16; i++) colours[i] = 0x010203u * (uint32_t)i + (uint32_t)(i << 20);
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> indices((size_t)c.width * c.height);
    for (size_t i = 0; i < indices.size(); i++) indices[i] = (uint8_t)((i * 7 + i / 13) % 16);
    indices[0] |= 0xF0;  // bits above the palette's four are not part of the picture
    std::vector<uint8_t> png = qv::headless::plain_png(c.width, c.height, indices.data(), colours);

    const char* path = "plain.png";
    std::ofstream(path, std::ios::binary).write((const char*)png.data(), (std::streamsize)png.size());
    qvtest::StoredPng r = qvtest::read_stored_png(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.color_type, 3);  // palette, as libpng writes the native snapshots
    EXPECT_EQ(r.bit_depth, 4);
    EXPECT_EQ(r.palette, std::vector<uint32_t>(std::begin(colours), std::end(colours)));
    for (uint8_t& v : indices) v &= 15;
    EXPECT_EQ(r.indices, indices);
    std::remove(path);
  }
}

}  // namespace web_portable_test
