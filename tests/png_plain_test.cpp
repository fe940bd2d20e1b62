// The plain PNG writer's compressed form: zlib_fixed's streams inflated by
// zlib give back every byte, and the RGBA files decode to the same pixels.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/png_plain.h"

namespace png_plain_test {

// Unpacks z with zlib and hands its return code back through result, so callers can check that
// before the bytes. A stream one byte too long still returns Z_OK and shows up as a longer vector;
// anything longer overflows the buffer and returns an error.
std::vector<uint8_t> inflated(const std::vector<uint8_t>& z, size_t size, int& result) {
  std::vector<uint8_t> out(size + 1);  // room for one byte too many
  uLongf got = (uLongf)out.size();
  // got goes in as the room available and comes out as the number of bytes written.
  result = uncompress(out.data(), &got, z.data(), (uLong)z.size());
  out.resize(got);
  return out;
}

struct Case {
  const char* name;
  std::vector<uint8_t> raw;
};

// The generator's seed is constant, so a failing case fails again with the same bytes.
std::vector<Case> cases() {
  std::mt19937 random(19);
  std::vector<uint8_t> noise(70000), runs, pattern, far;
  for (uint8_t& b : noise) b = (uint8_t)random();
  // Runs of 1 to 5 bytes, with 1000 at every seventh; deflate's longest repeat is 258, so those
  // must be split.
  for (int i = 0; i < 300; i++) runs.insert(runs.end(), (size_t)(i % 7 == 0 ? 1000 : i % 5 + 1), (uint8_t)i);
  for (int i = 0; i < 50000; i++) pattern.push_back((uint8_t) "\x00\x00\xAA\xFF"[i % 4]);
  // A block repeated just inside and just past the 32 KiB a repeat may reach back.
  std::vector<uint8_t> block(600);
  for (uint8_t& b : block) b = (uint8_t)random();
  far = block;
  // Each gap plus the block's 600 bytes is the distance between copies: 32768, the furthest
  // deflate allows, then 32769, one too far.
  for (int gap : {32768 - 600, 32769 - 600}) {
    std::vector<uint8_t> filler(gap);
    for (uint8_t& b : filler) b = (uint8_t)random();
    far.insert(far.end(), filler.begin(), filler.end());
    far.insert(far.end(), block.begin(), block.end());
  }
  return {
      {"nothing", {}},
      {"one byte", {0x42}},
      {"two equal bytes, too short to repeat", {7, 7}},
      {"every byte value",
       [] {
         std::vector<uint8_t> v;
         for (int i = 0; i < 256; i++) v.push_back((uint8_t)i);
         return v;
       }()},
      {"runs longer than the longest repeat", runs},
      {"pixels of four bytes", pattern},
      {"noise past the window", noise},
      {"repeats at the window's edge", far},
  };
}

TEST(ZlibFixed, InflatesToTheSameBytes) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> z = qv::headless::zlib_fixed(c.raw);
    int result = Z_DATA_ERROR;
    std::vector<uint8_t> back = inflated(z, c.raw.size(), result);
    ASSERT_EQ(result, Z_OK) << "zlib refused the stream (a bad code, distance or check value)";
    EXPECT_EQ(back, c.raw);
  }
}

TEST(ZlibFixed, EvenAreasComeOutSmall) {
  // 1,048,576 bytes must shrink below 10,485, which takes long repeats, not just shorter codes.
  std::vector<uint8_t> even(512 * 512 * 4, 0xAA);
  EXPECT_LT(qv::headless::zlib_fixed(even).size(), even.size() / 100);
}

TEST(PlainPngRgba, DecodesToTheSamePixels) {
  const int w = 37, h = 20;
  std::vector<uint8_t> rgba((size_t)w * h * 4);
  // Alpha varies too: byte 3 is 93 / 7 + 128 = 141.
  for (size_t i = 0; i < rgba.size(); i++) rgba[i] = (uint8_t)(i * 31 / 7 + (i % 4 == 3 ? 128 : 0));
  std::vector<uint8_t> file = qv::headless::plain_png_rgba(w, h, rgba.data());

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size())) << image.message;
  EXPECT_EQ((int)image.width, w);
  EXPECT_EQ((int)image.height, h);
  // Until the next line replaces it, format describes the file itself, so this proves alpha was
  // stored.
  EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, (unsigned)PNG_FORMAT_FLAG_ALPHA);
  image.format = PNG_FORMAT_RGBA;
  // The size depends on the format just set: 37 * 20 * 4 = 2960 bytes.
  std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) << image.message;
  EXPECT_EQ(back, rgba);
}

}  // namespace png_plain_test
