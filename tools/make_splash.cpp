// Writes Quorvane's splash picture: the name in large block letters between
// two fading bands of honeycomb, inside a double frame. A one-plane,
// one-bit, run-length-encoded PCX file, 400 x 300 pixels (six bands of 50
// lines for the start-up reader).
//
//   make_splash [output]     default output: TARVELIN.PCX
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

constexpr int W = 400, H = 300, BYTES_PER_LINE = W / 8;

class Bitmap {
 public:
  void set(int x, int y) {
    if (x >= 0 && x < W && y >= 0 && y < H) bits_[y][x] = true;
  }
  bool get(int x, int y) const { return bits_[y][x]; }
  void block(int x, int y, int w, int h) {
    for (int j = 0; j < h; j++)
      for (int i = 0; i < w; i++) set(x + i, y + j);
  }
  void line(int x0, int y0, int x1, int y1) {  // Bresenham, both ends included
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    for (int err = dx + dy;;) {
      set(x0, y0);
      if (x0 == x1 && y0 == y1) return;
      int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  void frame(int inset) {
    line(inset, inset, W - 1 - inset, inset);
    line(W - 1 - inset, inset, W - 1 - inset, H - 1 - inset);
    line(W - 1 - inset, H - 1 - inset, inset, H - 1 - inset);
    line(inset, H - 1 - inset, inset, inset);
  }

 private:
  std::array<std::array<bool, W>, H> bits_{};
};

// A pointy-topped hexagon outline of circumradius r.
void hexagon(Bitmap& bm, double cx, double cy, double r) {
  const double pi = std::acos(-1.0);
  auto corner = [&](int k, int& x, int& y) {
    double a = pi / 6 + k * pi / 3;
    x = (int)std::lround(cx + r * std::cos(a));
    y = (int)std::lround(cy + r * std::sin(a));
  };
  for (int k = 0; k < 6; k++) {
    int x0, y0, x1, y1;
    corner(k, x0, y0);
    corner(k + 1, x1, y1);
    bm.line(x0, y0, x1, y1);
  }
}

// Rows of honeycomb growing sparser away from the frame edge `edge_y`,
// stepping by `dir` (+1 downwards from the top, -1 upwards from the bottom).
void honeycomb(Bitmap& bm, double edge_y, int dir) {
  const double r = 11, dx = std::sqrt(3.0) * r, dy = 1.5 * r;
  const int keep_every[] = {1, 1, 2, 4};
  for (int row = 0; row < 4; row++) {
    double cy = edge_y + dir * row * dy;
    double shift = row % 2 ? dx / 2 : 0;
    for (int col = 0;; col++) {
      double cx = 22 + shift + col * dx;
      if (cx + r > W - 10) break;
      if (col % keep_every[row] == 0) hexagon(bm, cx, cy, r);
    }
  }
}

// 5 x 7 letters, just the ones the name needs.
struct Glyph {
  char letter;
  std::array<std::string_view, 7> rows;
};
constexpr Glyph GLYPHS[] = {
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
};

// Each letter cell is a block of scale - 1 pixels, leaving a one-pixel seam.
void word(Bitmap& bm, std::string_view text, int x, int y, int scale) {
  for (char c : text) {
    for (const Glyph& g : GLYPHS) {
      if (g.letter != c) continue;
      for (int row = 0; row < 7; row++)
        for (int col = 0; col < 5; col++)
          if (g.rows[row][col] == '#') bm.block(x + col * scale, y + row * scale, scale - 1, scale - 1);
    }
    x += 6 * scale;
  }
}

Bitmap splash() {
  Bitmap bm;
  bm.frame(1);
  bm.frame(4);
  honeycomb(bm, 20, +1);
  honeycomb(bm, H - 21, -1);
  const int scale = 8, text_w = (8 * 6 - 1) * scale, text_h = 7 * scale;
  const int x = (W - text_w) / 2, y = (H - text_h) / 2;
  word(bm, "QUORVANE", x, y, scale);
  bm.line(x, y - 12, x + text_w - 2, y - 12);
  bm.line(x, y + text_h + 10, x + text_w - 2, y + text_h + 10);
  return bm;
}

void put_word(std::vector<unsigned char>& out, int value) {
  out.push_back((unsigned char)(value & 0xFF));
  out.push_back((unsigned char)(value >> 8));
}

std::vector<unsigned char> encode(const Bitmap& bm) {
  std::vector<unsigned char> out(128, 0);
  out[0] = 10;  // manufacturer
  out[1] = 5;   // version
  out[2] = 1;   // run-length encoding
  out[3] = 1;   // bits per pixel
  std::vector<unsigned char> words;
  for (int v : {0, 0, W - 1, H - 1, 75, 75}) put_word(words, v);
  std::copy(words.begin(), words.end(), out.begin() + 4);
  for (int k = 0; k < 3; k++) out[16 + 3 + k] = 0xFF;  // palette: 0 black, 1 white
  out[65] = 1;                                         // planes
  out[66] = BYTES_PER_LINE & 0xFF;
  out[67] = BYTES_PER_LINE >> 8;
  out[68] = 1;  // colour palette

  for (int y = 0; y < H; y++) {
    std::array<unsigned char, BYTES_PER_LINE> line{};
    for (int x = 0; x < W; x++)
      if (bm.get(x, y)) line[x / 8] |= (unsigned char)(0x80 >> (x % 8));
    // Runs never cross the end of a line; bytes that look like counts go
    // out as runs of one.
    for (int i = 0; i < BYTES_PER_LINE;) {
      int n = 1;
      while (i + n < BYTES_PER_LINE && n < 63 && line[i + n] == line[i]) n++;
      if (n > 1 || (line[i] & 0xC0) == 0xC0) out.push_back((unsigned char)(0xC0 | n));
      out.push_back(line[i]);
      i += n;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "TARVELIN.PCX";
  std::vector<unsigned char> bytes = encode(splash());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_splash: cannot write %s\n", path);
    return 1;
  }
  return 0;
}
