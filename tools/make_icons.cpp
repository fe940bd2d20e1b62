// Draws Quorvane's desktop icons from Dari 8's board: a patch of the white,
// black-edged hexagons with a path of selected ones across it and their
// dark-blue digits, on the game's blue, in a rounded square. Written for
// the hicolor icon theme:
//
//   make_icons OUTDIR   OUTDIR/hicolor/NxN/apps/quorvane.png for N in 16 22
//                       24 32 48 64 128 256 512, and
//                       OUTDIR/hicolor/scalable/apps/quorvane.svg;
//                       for the page's app manifest, OUTDIR/web/quorvane-192.png
//                       and OUTDIR/web/quorvane-maskable-512.png
//
// A maskable icon is cut to any shape a phone likes (a circle, a squircle):
// its blue fills the whole square and the hexagons keep inside the circle
// of 80% of its side that every such shape leaves whole.
// The small sizes show fewer, larger hexagons so that they still read as a
// honeycomb; the digits appear from 128 pixels up. No libpng: the PNGs come
// from the plain writer the wasm snapshots use.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/headless/png_plain.h"
#include "platform/kit/font8x8.h"

namespace {

namespace fs = std::filesystem;

constexpr int SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// The game's colours under its palette: 0 the blue background, 1 black
// outlines, 8 dark-blue digits, 11 a selected hex, 15 an unselected one.
constexpr uint32_t BACKGROUND = 0x0000AA, OUTLINE = 0x000000, DIGIT = 0x000055, SELECTED = 0x55FFFF,
                   UNSELECTED = 0xFFFFFF;

// One hexagon as the board draws it, anchored at its left corner, in board
// pixels; columns 27 apart, odd columns 10 lower, rows 20 apart.
constexpr double HEX_X[6] = {0, 10, 27, 37, 27, 10};
constexpr double HEX_Y[6] = {0, -10, -10, 0, 10, 10};

struct Patch {
  int columns, rows;
  int path_row[4];  // the selected hex of each column, a path from left to right
  int values[4][4];
  bool digits;
};

// Neighbouring path hexes share an edge: an even column's row r touches the
// next odd column's rows r - 1 and r.
constexpr Patch SMALL = {2, 2, {0, 0}, {}, false};
constexpr Patch MEDIUM = {3, 3, {1, 0, 1}, {}, false};
constexpr Patch LARGE = {4, 4, {2, 1, 2, 1}, {{7, 5, 8, 4}, {6, 2, 5, 1}, {3, 8, 2, 6}, {5, 4, 7, 8}}, true};

constexpr Patch LARGE_PLAIN = {4, 4, {2, 1, 2, 1}, {}, false};

const Patch& patch_for(int size) { return size <= 24 ? SMALL : size <= 48 ? MEDIUM : size <= 64 ? LARGE_PLAIN : LARGE; }

double anchor_x(int c) { return 27.0 * c; }
double anchor_y(int r, int c) { return 20.0 * r + (c % 2 ? 10 : 0); }

// The patch's extent in board pixels.
struct Extent {
  double left, top, width, height;
};
Extent extent_of(const Patch& p) {
  double bottom = anchor_y(p.rows - 1, p.columns > 1 ? 1 : 0) + 10;
  return {0, -10, anchor_x(p.columns - 1) + 37, bottom + 10};
}

// Where the patch goes on a square of `size`: a rounded square with a small
// margin, the patch centred in it.
struct Placement {
  double margin, radius;  // of the rounded square
  double scale, x0, y0;   // icon = board x scale + (x0, y0)
  double outline;         // outline width in icon pixels
};

constexpr double MASKABLE_SAFE = 0.8;  // the safe circle's diameter, of the side

Placement place(const Patch& p, double size, bool maskable) {
  Placement pl;
  pl.margin = size <= 24 || maskable ? 0 : std::round(size / 32.0);
  pl.radius = maskable ? 0 : size * 0.16;
  Extent e = extent_of(p);
  double inner = size - 2 * pl.margin;
  double fill = size <= 24 ? 0.94 : 0.84;
  pl.scale = std::min(inner * fill / e.width, inner * fill / e.height);
  // Corners and all, with a little room for the outline.
  if (maskable) pl.scale = size * MASKABLE_SAFE * 0.96 / std::hypot(e.width, e.height);
  if (size <= 64) {
    // Small: rows a whole number of pixels apart and the edges on pixel
    // middles, so the one-pixel outlines stay sharp.
    double rounded = std::round(10 * pl.scale) / 10;
    if (rounded * e.width > inner) rounded -= 0.1;
    pl.scale = rounded;
  }
  pl.x0 = (size - e.width * pl.scale) / 2 - e.left * pl.scale;
  pl.y0 = (size - e.height * pl.scale) / 2 - e.top * pl.scale;
  if (size <= 64) {
    pl.x0 = std::round(pl.x0 - 0.5) + 0.5;
    pl.y0 = std::round(pl.y0 - 0.5) + 0.5;
  }
  pl.outline = std::max(1.0, pl.scale * 0.9);
  return pl;
}

struct Rgb {
  double r, g, b;
};
Rgb rgb(uint32_t c) { return {(double)(c >> 16 & 255), (double)(c >> 8 & 255), (double)(c & 255)}; }

struct Hex {
  double x[6], y[6];
  double left, right, top, bottom;  // with the outline
  uint32_t fill;
  uint8_t digit;            // 0: none
  double digit_x, digit_y;  // the glyph's top-left corner
};

// Positive inside: the nearest edge's distance, which for a convex shape is
// the distance to its outline (corners come out mitred, as the game's are).
double inside_distance(const Hex& h, double px, double py) {
  double d = 1e9;
  for (int k = 0; k < 6; k++) {
    double ax = h.x[k], ay = h.y[k], bx = h.x[(k + 1) % 6], by = h.y[(k + 1) % 6];
    double ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
    // The corners go clockwise on the screen, so the inside is to the right.
    d = std::min(d, ((px - ax) * -ey + (py - ay) * ex) / len);
  }
  return d;
}

struct Picture {
  int size;
  Placement pl;
  std::vector<Hex> hexes;
};

Picture lay_out(const Patch& p, int size, bool maskable = false) {
  Picture pic;
  pic.size = size;
  pic.pl = place(p, size, maskable);
  const Placement& pl = pic.pl;
  for (int r = 0; r < p.rows; r++)
    for (int c = 0; c < p.columns; c++) {
      Hex h;
      double ax = anchor_x(c), ay = anchor_y(r, c);
      for (int k = 0; k < 6; k++) {
        h.x[k] = (ax + HEX_X[k]) * pl.scale + pl.x0;
        h.y[k] = (ay + HEX_Y[k]) * pl.scale + pl.y0;
      }
      double grow = pl.outline;
      h.left = h.x[0] - grow, h.right = h.x[3] + grow, h.top = h.y[1] - grow, h.bottom = h.y[4] + grow;
      h.fill = p.path_row[c] == r ? SELECTED : UNSELECTED;
      // The value centred on the label point (anchor + (19, 1)) as the
      // 8x8 font draws it there.
      h.digit = p.digits ? (uint8_t)('0' + p.values[r][c]) : 0;
      h.digit_x = (ax + 15) * pl.scale + pl.x0;
      h.digit_y = (ay - 3) * pl.scale + pl.y0;
      pic.hexes.push_back(h);
    }
  return pic;
}

bool in_rounded_square(const Picture& pic, double px, double py) {
  double lo = pic.pl.margin, hi = pic.size - pic.pl.margin, r = pic.pl.radius;
  if (px < lo || px > hi || py < lo || py > hi) return false;
  double cx = std::clamp(px, lo + r, hi - r), cy = std::clamp(py, lo + r, hi - r);
  return std::hypot(px - cx, py - cy) <= r;
}

// What one point of the picture shows; false where it is transparent.
bool colour_at(const Picture& pic, double px, double py, uint32_t& colour) {
  if (!in_rounded_square(pic, px, py)) return false;
  colour = BACKGROUND;
  double half = pic.pl.outline / 2;
  // Later hexes overwrite the edges they share with earlier ones.
  for (const Hex& h : pic.hexes) {
    if (px < h.left || px > h.right || py < h.top || py > h.bottom) continue;
    double d = inside_distance(h, px, py);
    if (d >= half)
      colour = h.fill;
    else if (d > -half)
      colour = OUTLINE;
    if (h.digit == 0) continue;
    int col = (int)std::floor((px - h.digit_x) / pic.pl.scale), row = (int)std::floor((py - h.digit_y) / pic.pl.scale);
    if (col >= 0 && col < 8 && row >= 0 && row < 8 && qv::kit::font8x8_pixel(h.digit, col, row)) colour = DIGIT;
  }
  return true;
}

// Each pixel averages a grid of points inside it, so edges are smooth.
std::vector<uint8_t> render(const Picture& pic) {
  int n = pic.size, grid = n <= 64 ? 8 : 4;
  std::vector<uint8_t> rgba((size_t)n * n * 4);
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      double r = 0, g = 0, b = 0, covered = 0;
      for (int j = 0; j < grid; j++)
        for (int i = 0; i < grid; i++) {
          uint32_t c;
          if (!colour_at(pic, x + (i + 0.5) / grid, y + (j + 0.5) / grid, c)) continue;
          Rgb v = rgb(c);
          r += v.r, g += v.g, b += v.b, covered += 1;
        }
      uint8_t* out = &rgba[((size_t)y * n + x) * 4];
      if (covered > 0) {
        out[0] = (uint8_t)std::lround(r / covered);
        out[1] = (uint8_t)std::lround(g / covered);
        out[2] = (uint8_t)std::lround(b / covered);
      }
      out[3] = (uint8_t)std::lround(255.0 * covered / (grid * grid));
    }
  return rgba;
}

std::string hex_colour(uint32_t c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", (unsigned)c);
  return text;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// The large patch as shapes: the same drawing at any size.
std::string svg_of(const Picture& pic) {
  const Placement& pl = pic.pl;
  std::string size = std::to_string(pic.size), side = number(pic.size - 2 * pl.margin);
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size;
  s += "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
  s += "  <title>Quorvane</title>\n";
  s += "  <rect x=\"" + number(pl.margin) + "\" y=\"" + number(pl.margin) + "\" width=\"" + side;
  s += "\" height=\"" + side + "\" rx=\"" + number(pl.radius) + "\" fill=\"" + hex_colour(BACKGROUND) + "\"/>\n";
  s += "  <g stroke=\"" + hex_colour(OUTLINE) + "\" stroke-width=\"" + number(pl.outline);
  s += "\" stroke-linejoin=\"miter\">\n";
  for (const Hex& h : pic.hexes) {
    s += "    <polygon fill=\"" + hex_colour(h.fill) + "\" points=\"";
    for (int k = 0; k < 6; k++) {
      if (k > 0) s += ' ';
      s += number(h.x[k]);
      s += ',';
      s += number(h.y[k]);
    }
    s += "\"/>\n";
  }
  s += "  </g>\n";
  // Each set pixel of the digits as a square.
  s += "  <path fill=\"" + hex_colour(DIGIT) + "\" d=\"";
  std::string w = number(pl.scale);
  for (const Hex& h : pic.hexes)
    for (int row = 0; row < 8; row++)
      for (int col = 0; col < 8; col++) {
        if (h.digit == 0 || !qv::kit::font8x8_pixel(h.digit, col, row)) continue;
        s += 'M';
        s += number(h.digit_x + col * pl.scale);
        s += ' ';
        s += number(h.digit_y + row * pl.scale);
        s += 'h';
        s += w;
        s += 'v';
        s += w;
        s += "h-";
        s += w;
        s += 'z';
      }
  s += "\"/>\n";
  s += "</svg>\n";
  return s;
}

bool write_file(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool write_png(const fs::path& path, const Picture& pic) {
  std::vector<uint8_t> png = qv::headless::plain_png_rgba(pic.size, pic.size, render(pic).data());
  return write_file(path, std::string(png.begin(), png.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_icons OUTDIR\n");
    return 2;
  }
  fs::path theme = fs::path(argv[1]) / "hicolor";
  for (int size : SIZES) {
    std::string name = std::to_string(size) + "x" + std::to_string(size);
    if (!write_png(theme / name / "apps" / "quorvane.png", lay_out(patch_for(size), size))) return 1;
  }
  if (!write_file(theme / "scalable" / "apps" / "quorvane.svg", svg_of(lay_out(LARGE, 256)))) return 1;
  // A phone's home screen wants 192 pixels (not a size of the desktop's theme).
  fs::path web = fs::path(argv[1]) / "web";
  if (!write_png(web / "quorvane-192.png", lay_out(LARGE, 192))) return 1;
  if (!write_png(web / "quorvane-maskable-512.png", lay_out(LARGE, 512, true))) return 1;
  return 0;
}
