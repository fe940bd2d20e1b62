// make_icons from its binary: every hicolor size as a PNG that libpng reads
// back as true colour with alpha, showing the board's colours, and the SVG
// drawing the same hexes as the PNG of its size.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "headless_png.h"
#include "support/headless_run.h"

namespace icons_test {

namespace fs = std::filesystem;

constexpr uint32_t BACKGROUND = 0x0000AA, DIGIT = 0x000055, SELECTED = 0x55FFFF, UNSELECTED = 0xFFFFFF;

std::string tool() { return (fs::path(qvtest::binary()).parent_path() / "make_icons").string(); }

struct Rgba : qvtest::PngHeader {
  bool ok = false;
  std::vector<uint8_t> pixels;
  uint32_t rgb(int x, int y) const {
    const uint8_t* p = &pixels[((size_t)y * width + x) * 4];
    return (uint32_t)p[0] << 16 | p[1] << 8 | p[2];
  }
  int alpha(int x, int y) const { return pixels[((size_t)y * width + x) * 4 + 3]; }
};

// An 8-bit RGBA PNG, read whole (every chunk's CRC checked); anything else
// is not ok.
Rgba read_rgba(const std::string& path) {
  Rgba r;
  r.ok = qvtest::read_png(path, r, [&r](png_structp, png_infop) {
    return r.color_type == PNG_COLOR_TYPE_RGBA && r.bit_depth == 8 ? &r.pixels : nullptr;
  });
  return r;
}

class Icons : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = fs::absolute("icons").string();
    std::string command = "'" + tool() + "' '" + out_ + "'";
    status_ = std::system(command.c_str());
  }
  static std::string out_;
  static int status_;
};
std::string Icons::out_;
int Icons::status_ = -1;

TEST_F(Icons, EverySizeShowsTheBoardOnBlueInARoundedSquare) {
  ASSERT_EQ(status_, 0);
  std::vector<std::pair<int, std::string>> icons;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    std::string name = std::to_string(size) + "x" + std::to_string(size);
    icons.push_back({size, "/hicolor/" + name + "/apps/quorvane.png"});
  }
  icons.push_back({192, "/web/quorvane-192.png"});  // the page's, for a phone's home screen
  for (const auto& [size, path] : icons) {
    SCOPED_TRACE(path);
    Rgba icon = read_rgba(out_ + path);
    ASSERT_TRUE(icon.ok) << "not an 8-bit RGBA PNG that libpng reads whole";
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);

    std::map<uint32_t, int> opaque;
    for (int y = 0; y < size; y++)
      for (int x = 0; x < size; x++)
        if (icon.alpha(x, y) == 255) opaque[icon.rgb(x, y)]++;
    EXPECT_GT(opaque[BACKGROUND], 0);
    EXPECT_GT(opaque[SELECTED], 0) << "no hex of the path";
    EXPECT_GT(opaque[UNSELECTED], 0) << "no hex off the path";
    EXPECT_GT(opaque[0x000000], 0) << "no outline";
    // Digits only where they can be read.
    if (size >= 128) {
      EXPECT_GT(opaque[DIGIT], 0);
    } else {
      EXPECT_EQ(opaque[DIGIT], 0);
    }
    // The rounded square's corners are see-through, its middle is not.
    if (size >= 22) {
      EXPECT_EQ(icon.alpha(0, 0), 0);
    }
    EXPECT_LT(icon.alpha(0, 0), 255);
    EXPECT_LT(icon.alpha(size - 1, size - 1), 255);
    EXPECT_EQ(icon.alpha(size / 2, size / 2), 255);
    EXPECT_EQ(icon.alpha(size / 2, size / 12), 255) << "the blue square reaches near the top edge";
  }
}

// The scalable icon draws its hexes where the 256-pixel PNG has them, in the
// same colours: one drawing, two forms.
TEST_F(Icons, TheSvgMatchesThePngOfItsSize) {
  ASSERT_EQ(status_, 0);
  std::string svg = qvtest::slurp(out_ + "/hicolor/scalable/apps/quorvane.svg");
  ASSERT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">"),
            std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  Rgba png = read_rgba(out_ + "/hicolor/256x256/apps/quorvane.png");
  ASSERT_TRUE(png.ok);

  std::regex polygon("<polygon fill=\"#([0-9A-F]{6})\" points=\"([^\"]*)\"/>");
  std::regex point("(-?[0-9.]+),(-?[0-9.]+)");
  int hexes = 0, selected = 0;
  for (std::sregex_iterator m(svg.begin(), svg.end(), polygon), end; m != end; ++m) {
    uint32_t fill = (uint32_t)std::stoul((*m)[1].str(), nullptr, 16);
    std::string points = (*m)[2].str();
    std::vector<double> xs, ys;
    for (std::sregex_iterator p(points.begin(), points.end(), point); p != end; ++p) {
      xs.push_back(std::stod((*p)[1].str()));
      ys.push_back(std::stod((*p)[2].str()));
    }
    ASSERT_EQ(xs.size(), 6u) << points;
    hexes++;
    if (fill == SELECTED) selected++;
    // Half-way from the left corner to the middle: inside, clear of the
    // outline and of the digit.
    double cx = 0, cy = 0;
    for (int k = 0; k < 6; k++) cx += xs[k] / 6, cy += ys[k] / 6;
    int x = (int)((xs[0] + cx) / 2), y = (int)((ys[0] + cy) / 2);
    EXPECT_EQ(png.rgb(x, y), fill) << "at " << x << "," << y;
  }
  EXPECT_EQ(hexes, 16);
  EXPECT_EQ(selected, 4) << "one hex of the path in each of the four columns";
}

// The page's maskable icon: its blue fills the square, and every hexagon
// lies inside the circle of 80% of its side that a phone's mask keeps, so
// no shape cuts into the board.
TEST_F(Icons, TheMaskableIconKeepsTheBoardInsideTheSafeCircle) {
  ASSERT_EQ(status_, 0);
  Rgba mask = read_rgba(out_ + "/web/quorvane-maskable-512.png");
  ASSERT_TRUE(mask.ok);
  ASSERT_EQ(mask.width, 512);
  ASSERT_EQ(mask.height, 512);
  int outside_blue = 0, outside_other = 0, inside_hex = 0;
  for (int y = 0; y < 512; y++)
    for (int x = 0; x < 512; x++) {
      ASSERT_EQ(mask.alpha(x, y), 255) << "see-through at " << x << "," << y;
      bool inside = std::hypot(x + 0.5 - 256, y + 0.5 - 256) <= 0.4 * 512;
      uint32_t c = mask.rgb(x, y);
      if (!inside) (c == BACKGROUND ? outside_blue : outside_other)++;
      if (inside && (c == SELECTED || c == UNSELECTED)) inside_hex++;
    }
  EXPECT_EQ(outside_other, 0) << "something of the board outside the safe circle";
  EXPECT_GT(outside_blue, 0);
  EXPECT_GT(inside_hex, 512 * 512 / 8) << "the board fills the safe circle well";
}

TEST(IconsTool, WithoutAFolderItSaysHowToRunIt) {
  std::string err = qvtest::name("err.txt");
  int st = std::system(("'" + tool() + "' 2> '" + err + "'").c_str());
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 2);
  EXPECT_NE(qvtest::slurp(err).find("Usage: make_icons OUTDIR"), std::string::npos);
}

TEST(IconsTool, AFolderThatCannotBeMadeIsAFailure) {
  std::string err = qvtest::name("err.txt");
  std::string command = "'" + tool() + "' /proc/no-such-place 2> '" + err + "'";
  int st = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1);
  EXPECT_NE(qvtest::slurp(err).find("make_icons: cannot write /proc/no-such-place/hicolor/16x16/apps/quorvane.png"),
            std::string::npos);
}

}  // namespace icons_test
