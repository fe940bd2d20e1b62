// The processor's letterbox scaling: the same picture as enlarging by a
// whole factor and smoothing down (what the renderer does), a part redrawn
// exactly as a whole redraw would draw it, and thin lines that stay visible
// when the picture is smaller than the page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "platform/frame/frame_scale.h"

namespace qv::frame {
namespace frame_scale_test {

constexpr uint32_t PALETTE[] = {0xFF0000AAu, 0xFFFFFF55u, 0xFFFFFFFFu, 0xFF000000u, 0xFF55FFFFu, 0xFFAA0000u};

std::unique_ptr<Frame> random_frame(int w, int h, unsigned seed) {
  auto f = std::make_unique<Frame>();
  f->w = w;
  f->h = h;
  std::mt19937 rng(seed);
  // Blocks of colour with single pixels scattered over them, as the page has.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) f->px[y * w + x] = PALETTE[((x / 7) + (y / 5) * 3) % 6];
  for (int i = 0; i < w * h / 10; i++) f->px[rng() % (w * h)] = PALETTE[rng() % 6];
  return f;
}

// The renderer's way, spelled out: the page enlarged k times into a large
// picture, then each box pixel blends the two enlarged pixels on either side
// of its centre, across first and then down, in 256ths.
// The reference is compiled optimized (still under the sanitizers), in
// plain functions the optimizer can fold in: it works out a few million
// pixels the slow way, once for every box below.
#pragma GCC push_options
#pragma GCC optimize("O2")
uint32_t lerp(uint32_t a, uint32_t b, int w) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    int ca = (a >> shift) & 255, cb = (b >> shift) & 255;
    out |= (uint32_t)((ca * (256 - w) + cb * w + 128) >> 8) << shift;
  }
  return out;
}

// Pixel (x, y) of the page enlarged kx x ky times (sw x sh), the edge
// pixels repeated outside it.
uint32_t enlarged(const Frame& f, int kx, int ky, int sw, int sh, int x, int y) {
  x = x < 0 ? 0 : x > sw - 1 ? sw - 1 : x;
  y = y < 0 ? 0 : y > sh - 1 ? sh - 1 : y;
  return f.px[(y / ky) * f.w + x / kx];
}

// (o + 0.5) * scaled / box - 0.5 in 256ths, rounded.
int64_t centre_at(int o, int scaled, int box) {
  double v = ((o + 0.5) * scaled / box - 0.5) * 256;
  return (int64_t)std::floor(v + 0.5);
}

std::vector<uint32_t> enlarge_and_smooth(const Frame& f, int bw, int bh) {
  int kx = (bw + f.w - 1) / f.w, ky = (bh + f.h - 1) / f.h;
  int sw = f.w * kx, sh = f.h * ky;
  std::vector<uint32_t> out((size_t)bw * bh);
  for (int y = 0; y < bh; y++) {
    int64_t fy = centre_at(y, sh, bh);
    for (int x = 0; x < bw; x++) {
      int64_t fx = centre_at(x, sw, bw);
      int ix = (int)(fx >> 8), iy = (int)(fy >> 8), wx = (int)(fx & 255), wy = (int)(fy & 255);
      uint32_t top = lerp(enlarged(f, kx, ky, sw, sh, ix, iy), enlarged(f, kx, ky, sw, sh, ix + 1, iy), wx);
      uint32_t bottom = lerp(enlarged(f, kx, ky, sw, sh, ix, iy + 1), enlarged(f, kx, ky, sw, sh, ix + 1, iy + 1), wx);
      out[(size_t)y * bw + x] = lerp(top, bottom, wy);
    }
  }
  return out;
}
#pragma GCC pop_options

struct Size {
  int w, h;
};
// Odd sizes, whole multiples, wide and tall letterboxes, the text screen.
const Size BOXES[] = {{689, 517}, {1280, 960}, {641, 481}, {777, 582}, {1440, 1080}, {1366, 1024}, {2561, 1920}};

TEST(FrameScale, EnlargedPictureIsTheRenderersPicture) {
  for (Size src : {Size{640, 350}, Size{640, 400}}) {
    auto f = random_frame(src.w, src.h, 7);
    for (Size box : BOXES) {
      Scaler s;
      s.setup(src.w, src.h, box.w, box.h);
      std::vector<uint32_t> got((size_t)box.w * box.h);
      s.draw(*f, Box{0, 0, box.w, box.h}, got.data(), box.w);
      std::vector<uint32_t> want = enlarge_and_smooth(*f, box.w, box.h);
      int bad = 0;
      for (size_t i = 0; i < got.size(); i++) bad += got[i] != want[i];
      EXPECT_EQ(bad, 0) << src.h << " rows into " << box.w << "x" << box.h;
    }
  }
}

// A change redraws only what it reaches, so that part must come out exactly
// as it would in a whole redraw, every pixel it can alter included.
TEST(FrameScale, PartRedrawnEqualsWholeRedraw) {
  std::mt19937 rng(11);
  const Size boxes[] = {{689, 517}, {1003, 752}, {641, 481}, {600, 450}, {333, 250}, {160, 120}, {1920, 1440}};
  for (Size box : boxes) {
    auto f = random_frame(640, 350, 3);
    Scaler s;
    s.setup(640, 350, box.w, box.h);
    int pitch = box.w + 5;  // a frame buffer's rows may be longer than the box
    std::vector<uint32_t> shown((size_t)pitch * box.h, 0x12345678u);
    s.draw(*f, Box{0, 0, box.w, box.h}, shown.data(), pitch);
    for (int round = 0; round < 30; round++) {
      Box area{(int)(rng() % 640), (int)(rng() % 350), 1 + (int)(rng() % 40), 1 + (int)(rng() % 20)};
      if (round == 0) area = Box{639, 349, 1, 1};
      if (round == 1) area = Box{0, 0, 1, 1};
      area.w = std::min(area.w, 640 - area.x);
      area.h = std::min(area.h, 350 - area.y);
      for (int y = area.y; y < area.y + area.h; y++)
        for (int x = area.x; x < area.x + area.w; x++) f->px[y * 640 + x] = PALETTE[rng() % 6];
      s.draw(*f, s.reach(area), shown.data(), pitch);
    }
    std::vector<uint32_t> whole((size_t)pitch * box.h, 0x12345678u);
    s.draw(*f, Box{0, 0, box.w, box.h}, whole.data(), pitch);
    EXPECT_EQ(shown, whole) << box.w << "x" << box.h;
  }
}

TEST(FrameScale, ReachCoversEveryBoxPixelThatReadsTheArea) {
  for (int box_len : {160, 333, 639, 640, 641, 689, 1280, 1441}) {
    Axis a;
    a.setup(640, box_len);
    for (int first : {0, 1, 100, 638, 639}) {
      Span r = a.reach(first, 1);
      for (int o = 0; o < box_len; o++) {
        bool reads = a.first(o) <= first && first < a.first(o) + a.count(o);
        EXPECT_EQ(reads, o >= r.lo && o < r.hi) << box_len << " " << first << " " << o;
      }
    }
  }
}

TEST(FrameScale, WeightsOfEveryBoxPixelMakeOne) {
  for (int box_len : {120, 160, 299, 349, 350, 351, 517, 700, 1080}) {
    Axis a;
    a.setup(350, box_len);
    for (int o = 0; o < box_len; o++) {
      int sum = 0;
      for (int i = 0; i < a.count(o); i++) sum += a.weights(o)[i];
      ASSERT_EQ(sum, 256) << box_len << " " << o;
      ASSERT_GE(a.first(o), 0);
      ASSERT_LE(a.first(o) + a.count(o), 350);
    }
  }
}

// Below the page's size every frame pixel is averaged in: a one-pixel white
// line on blue shows in every row at each width, brighter the wider the
// window (smoothing two pixels apart, as enlarging by one does, loses it).
TEST(FrameScale, ThinLinesStayVisibleWhenShrunk) {
  for (int line_x : {100, 101, 102, 317, 318}) {
    auto f = std::make_unique<Frame>();
    f->w = 640;
    f->h = 350;
    for (int i = 0; i < 640 * 350; i++) f->px[i] = 0xFF0000AAu;
    for (int y = 0; y < 350; y++) f->px[y * 640 + line_x] = 0xFFFFFFFFu;
    for (int bw : {160, 240, 320, 400, 427, 480, 533, 600, 639}) {
      int bh = bw * 3 / 4;
      Scaler s;
      s.setup(640, 350, bw, bh);
      std::vector<uint32_t> out((size_t)bw * bh);
      s.draw(*f, Box{0, 0, bw, bh}, out.data(), bw);
      // The line covers bw / 640 of a box pixel, perhaps split over two.
      int least = (int)(255.0 * bw / 640 / 2) - 1;
      for (int y = 0; y < bh; y++) {
        int brightest = 0;
        for (int x = 0; x < bw; x++) brightest = std::max(brightest, (int)((out[(size_t)y * bw + x] >> 16) & 255));
        ASSERT_GE(brightest, least) << "line at " << line_x << ", width " << bw << ", row " << y;
      }
    }
  }
}

TEST(FrameScale, ShrunkPictureIsTheAverageOfWhatEachPixelCovers) {
  auto f = random_frame(640, 400, 5);
  const int bw = 427, bh = 320;
  Scaler s;
  s.setup(640, 400, bw, bh);
  std::vector<uint32_t> out((size_t)bw * bh);
  s.draw(*f, Box{0, 0, bw, bh}, out.data(), bw);
  // Area averages in floating point: the weights in 256ths come within a
  // couple of steps of them.
  auto cover = [](int o, int i, int src, int box) {
    double lo = std::max((double)o * src / box, (double)i), hi = std::min((double)(o + 1) * src / box, i + 1.0);
    return hi > lo ? (hi - lo) * box / src : 0.0;
  };
  int worst = 0;
  for (int y = 0; y < bh; y += 7)
    for (int x = 0; x < bw; x += 3)
      for (int shift = 0; shift < 24; shift += 8) {
        double sum = 0;
        for (int i = x * 640 / bw; i <= std::min(639, (x + 1) * 640 / bw); i++)
          for (int j = y * 400 / bh; j <= std::min(399, (y + 1) * 400 / bh); j++)
            sum += cover(x, i, 640, bw) * cover(y, j, 400, bh) * ((f->px[j * 640 + i] >> shift) & 255);
        worst = std::max(worst, std::abs((int)((out[(size_t)y * bw + x] >> shift) & 255) - (int)std::lround(sum)));
      }
  EXPECT_LE(worst, 3);
}

}  // namespace frame_scale_test
}  // namespace qv::frame
