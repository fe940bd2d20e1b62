// The splash reader: bands of 50 lines at (120, 25) in colour 8, the
// run-length decoding, and pictures no one could draw, which must be
// refused or cut short without touching memory or screen outside the page.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "PCX_SCRN/pcx_scrn.h"
#include "platform/kit/graphics.h"

namespace qv {
namespace pcx_test {

using Bytes = std::vector<unsigned char>;
using Lines = std::vector<Bytes>;

constexpr int PAGE_W = 640, PAGE_H = 350, LEFT = 120, TOP = 25;
const char* const FILE_NAME = "PICTURE.PCX";

struct Header {
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0, bytes_per_line = 0;
  unsigned char maker = 10;
};

Bytes Picture(const Header& h, const Bytes& data) {
  Bytes b(128, 0);
  auto word = [&](int at, int v) {
    b[at] = (unsigned char)(v & 0xFF);
    b[at + 1] = (unsigned char)((v >> 8) & 0xFF);
  };
  b[0] = h.maker, b[1] = 5, b[2] = 1, b[3] = 1, b[65] = 1;
  word(4, h.xmin), word(6, h.ymin), word(8, h.xmax), word(10, h.ymax), word(66, h.bytes_per_line);
  b.reserve(b.size() + data.size());  // without it GCC 12 at -O2 warns, wrongly, of an overrun
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Encodes each line on its own: runs of equal bytes, and bytes that look
// like counts as runs of one.
Bytes Encode(const Lines& lines) {
  Bytes out;
  for (const Bytes& line : lines)
    for (size_t i = 0; i < line.size();) {
      size_t n = 1;
      while (i + n < line.size() && n < 63 && line[i + n] == line[i]) n++;
      if (n > 1 || line[i] >= 0xC0) out.push_back((unsigned char)(0xC0 | n));
      out.push_back(line[i]);
      i += n;
    }
  return out;
}

// Lines that differ from each other and from their neighbours, with runs,
// literals and bytes of 0xC0 and above.
Lines Pattern(int count, int bytes_per_line) {
  Lines lines(count, Bytes(bytes_per_line));
  for (int y = 0; y < count; y++)
    for (int i = 0; i < bytes_per_line; i++)
      lines[y][i] = (i / 5) % 3 == 0 ? (unsigned char)(0x11 * (y % 15)) : (unsigned char)(y * 7 + i * 13);
  return lines;
}

Header Header_for(int width, int height, int bytes_per_line) {
  return Header{0, 0, width - 1, height - 1, bytes_per_line};
}

void Write(const Bytes& bytes) {
  std::ofstream out(FILE_NAME, std::ios::binary | std::ios::trunc);
  out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// What the page must show: the first `shown` lines at (120, 25), clipped to
// the page, set bits in colour 8 for the first `width` pixels of a line.
std::vector<unsigned char> Expected(const Lines& lines, int shown, int width) {
  std::vector<unsigned char> page(PAGE_W * PAGE_H, 0);
  for (int y = 0; y < shown; y++)
    for (int x = 0; x < width && x < (int)lines[y].size() * 8; x++) {
      int sx = LEFT + x, sy = TOP + y;
      if (sx < PAGE_W && sy < PAGE_H && (lines[y][x / 8] & (0x80 >> (x % 8)))) page[sy * PAGE_W + sx] = 8;
    }
  return page;
}

::testing::AssertionResult Page_shows(const std::vector<unsigned char>& want) {
  int wrong = 0, first_x = -1, first_y = -1;
  unsigned first_got = 0;
  for (int y = 0; y < PAGE_H; y++)
    for (int x = 0; x < PAGE_W; x++) {
      unsigned got = getpixel(x, y);
      if (got != want[y * PAGE_W + x] && wrong++ == 0) first_x = x, first_y = y, first_got = got;
    }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels wrong, first at (" << first_x << ", " << first_y
                                       << "): " << first_got << " instead of " << (int)want[first_y * PAGE_W + first_x];
}

const std::vector<unsigned char> BLANK(PAGE_W* PAGE_H, 0);

class Pcx : public ::testing::Test {
 protected:
  void SetUp() override { cleardevice(); }
};

TEST_F(Pcx, DrawsEachCompleteBandOfFiftyLines) {
  struct Case {
    int height, shown;
  };
  // 300 lines: six bands, y 25 to 324. 120: two bands, the last 20 lines
  // decoded but never shown. 49: not one complete band.
  for (Case c : {Case{300, 300}, Case{120, 100}, Case{50, 50}, Case{49, 0}}) {
    SCOPED_TRACE("height " + std::to_string(c.height));
    cleardevice();
    Lines lines = Pattern(c.height, 50);
    Write(Picture(Header_for(400, c.height, 50), Encode(lines)));
    EXPECT_EQ(Draw_a_pcx_screen(FILE_NAME), 1);
    EXPECT_TRUE(Page_shows(Expected(lines, c.shown, 400)));
  }
}

TEST_F(Pcx, MissingFileDrawsNothingAndReportsIt) {
  std::remove("NOWHERE.PCX");
  EXPECT_EQ(Draw_a_pcx_screen("NOWHERE.PCX"), 0);
  EXPECT_TRUE(Page_shows(BLANK));
}

// Only a plain file is a picture: a pipe with no writer (which a plain open
// would wait on for good) or a folder at the name is no file at all, so
// start-up skips its pause. Run in a child that an alarm ends if it hangs.
TEST_F(Pcx, WhatIsNotAPlainFileIsNoPicture) {
  ASSERT_EQ(mkfifo("PIPE.PCX", 0644), 0);
  ASSERT_EQ(mkdir("FOLDER.PCX", 0755), 0);
  for (const char* name : {"PIPE.PCX", "FOLDER.PCX"}) {
    SCOPED_TRACE(name);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(5);
      _exit(Draw_a_pcx_screen(name) == 0 && Page_shows(BLANK) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "it hung on the name (status " << status << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  unlink("PIPE.PCX");
  rmdir("FOLDER.PCX");
}

TEST_F(Pcx, DecodesLiteralsAndRunsLineByLine) {
  // Two bytes a line (16 pixels), 50 lines.
  Bytes data = {
      0x12, 0x34,              // line 0: two literals
      0xC2, 0xAB,              // line 1: a run ending exactly at the line's end
      0xC0, 0xFF, 0xC1, 0xF0,  // line 2: an empty run takes its value byte; a run of one
      0x0F,                    //         then a literal
      0xC1, 0xC0, 0xC1, 0xFF,  // line 3: bytes 0xC0 and above come as runs of one
  };
  Lines lines = {{0x12, 0x34}, {0xAB, 0xAB}, {0xF0, 0x0F}, {0xC0, 0xFF}};
  for (int y = 4; y < 50; y++) {  // the rest stays aligned: line y shows y in both bytes
    data.push_back((unsigned char)y);
    data.push_back((unsigned char)y);
    lines.push_back({(unsigned char)y, (unsigned char)y});
  }
  Write(Picture(Header_for(16, 50, 2), data));
  EXPECT_EQ(Draw_a_pcx_screen(FILE_NAME), 1);
  EXPECT_TRUE(Page_shows(Expected(lines, 50, 16)));
}

TEST_F(Pcx, RefusesPicturesItCannotDraw) {
  Lines lines = Pattern(50, 50);
  Bytes data = Encode(lines);
  Bytes good = Picture(Header_for(400, 50, 50), data);
  struct Case {
    const char* what;
    Bytes file;
  };
  auto with = [&](std::function<void(Header&)> change) {
    Header h = Header_for(400, 50, 50);
    change(h);
    return Picture(h, data);
  };
  Bytes wrong_maker = good;
  wrong_maker[0] = 11;
  const Case cases[] = {
      {"empty file", {}},
      {"header of 100 bytes", Bytes(good.begin(), good.begin() + 100)},
      {"header without data, cut at 127", Bytes(good.begin(), good.begin() + 127)},
      {"wrong manufacturer byte", wrong_maker},
      {"81 bytes per line", with([](Header& h) { h.bytes_per_line = 81; })},
      {"65535 bytes per line", with([](Header& h) { h.bytes_per_line = 65535; })},
      {"no bytes per line", with([](Header& h) { h.bytes_per_line = 0; })},
      {"right edge left of the left", with([](Header& h) { h.xmin = 400, h.xmax = 10; })},
      {"bottom above the top", with([](Header& h) { h.ymin = 1, h.ymax = 0; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cleardevice();
    Write(c.file);
    EXPECT_EQ(Draw_a_pcx_screen(FILE_NAME), 1);
    EXPECT_TRUE(Page_shows(BLANK));
  }
}

TEST_F(Pcx, DataThatEndsEarlyEndsThePicture) {
  Lines lines = Pattern(300, 50);
  Bytes full = Encode(lines);
  Bytes upto_line_130 = Encode(Lines(lines.begin(), lines.begin() + 130));
  Bytes upto_line_100 = Encode(Lines(lines.begin(), lines.begin() + 100));
  struct Case {
    const char* what;
    Bytes data;
    int shown;
  };
  const Case cases[] = {
      {"cut inside band 2", upto_line_130, 100},
      {"cut exactly after band 1", upto_line_100, 100},
      {"cut between a count and its value",
       [&] {
         Bytes d = upto_line_100;
         d.push_back(0xC5);
         return d;
       }(),
       100},
      {"no picture data at all", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cleardevice();
    Write(Picture(Header_for(400, 300, 50), c.data));
    EXPECT_EQ(Draw_a_pcx_screen(FILE_NAME), 1);
    // No line the file does not hold comes out with every pixel set.
    EXPECT_TRUE(Page_shows(Expected(lines, c.shown, 400)));
  }
  // A height no file could fill: the picture is drawn as far as its data goes.
  cleardevice();
  Write(Picture(Header{0, 0, 399, 65535, 50}, upto_line_130));
  EXPECT_EQ(Draw_a_pcx_screen(FILE_NAME), 1);
  EXPECT_TRUE(Page_shows(Expected(lines, 100, 400)));
}

TEST_F(Pcx, RunsNeverLeaveTheirLine) {
  // Two bytes a line: each run below passes the line's end; the surplus is
  // dropped and the next line starts with the next byte of the file. The
  // longest run would once have written past the whole band row.
  Bytes data = {
      0xC3, 0xFF,        // line 0: a run of three bytes for two
      0x81, 0xF0, 0x0F,  // line 1: a literal, then a run of 48
      0x3C, 0x5A,        // line 2: two literals
  };
  Lines lines = {{0xFF, 0xFF}, {0x81, 0x0F}, {0x3C, 0x5A}};
  for (int y = 3; y < 50; y++) {
    data.push_back(0xFF);  // a run of 63 zero bytes: 61 too many for the line
    data.push_back(0x00);
    lines.push_back({0x00, 0x00});
  }
  Write(Picture(Header_for(16, 50, 2), data));
  EXPECT_EQ(Draw_a_pcx_screen(FILE_NAME), 1);
  EXPECT_TRUE(Page_shows(Expected(lines, 50, 16)));  // colour 8 only: nothing spilled into other planes
}

TEST_F(Pcx, WidthAndBytesPerLineThatDisagree) {
  struct Case {
    const char* what;
    Header header;
    int bytes_per_line, shown_width;
  };
  const Case cases[] = {
      // The kit would read 51 bytes a row where the file has 52: the picture
      // keeps its shape and the padding past pixel 401 stays clear.
      {"401 wide, 52 bytes a line", Header_for(401, 50, 52), 52, 401},
      {"3 wide, 52 bytes a line", Header_for(3, 50, 52), 52, 3},
      // More pixels than a line holds: the line's own 400.
      {"1000 wide, 50 bytes a line", Header_for(1000, 50, 50), 50, 400},
      // Wider than the page from x = 120: cut at the page's right edge.
      {"640 wide, 80 bytes a line", Header_for(640, 50, 80), 80, 640},
      {"origin not at 0", Header{1000, 2000, 1000 + 399, 2000 + 49, 50}, 50, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cleardevice();
    Lines lines(50, Bytes(c.bytes_per_line, 0xFF));
    Write(Picture(c.header, Encode(lines)));
    EXPECT_EQ(Draw_a_pcx_screen(FILE_NAME), 1);
    EXPECT_TRUE(Page_shows(Expected(lines, 50, c.shown_width)));
  }
}

TEST_F(Pcx, BandsBelowThePageAreCutOrNotDrawn) {
  // Eight bands: band 6 starts at y = 325 and shows 25 lines, band 7 none.
  Lines lines = Pattern(400, 50);
  Write(Picture(Header_for(400, 400, 50), Encode(lines)));
  EXPECT_EQ(Draw_a_pcx_screen(FILE_NAME), 1);
  EXPECT_TRUE(Page_shows(Expected(lines, 400, 400)));
}

}  // namespace pcx_test
}  // namespace qv
