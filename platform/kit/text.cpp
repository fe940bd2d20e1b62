// Text on the graphics page: the 8x8 bitmap font (font 0) and the stroked
// triplex font (font 1), placed by the justification in force. Only the
// glyphs' own pixels are drawn, so the same text drawn again in another
// colour recolours exactly what it drew before (drawing in 0 erases it).
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/kit/draw_state.h"
#include "platform/kit/font8x8.h"
#include "platform/kit/graphics.h"
#include "platform/kit/raster.h"
#include "platform/kit/triplex.h"
#include "platform/screen/screen.h"

namespace qv {
namespace {

constexpr int MIN_SIZE = 1, MAX_SIZE = 10;

// Triplex scale per size, in hundredths of a pixel per font unit (vertical).
// Size 6 sets the menu title's capitals about 40 pixels high; the smaller
// sizes keep the subtitle and the progress heading inside the page.
constexpr int TRIPLEX_SCALE[MAX_SIZE] = {28, 54, 80, 108, 150, 192, 224, 256, 288, 320};

// The page's pixels are taller than wide (circles are 0.775 as high as
// wide), so stroked glyphs are stretched sideways to keep their shape.
constexpr double PIXEL_ASPECT = 0.775;

// The triplex text box, in font units: a little room above the capitals
// (which start at -12) down to the bottom of the descenders.
constexpr int BOX_TOP = -14, BOX_BOTTOM = 16;

double triplex_sy() { return TRIPLEX_SCALE[kit::text_size - 1] / 100.0; }
double triplex_sx() { return triplex_sy() / PIXEL_ASPECT; }

const kit::TriplexGlyph* triplex_glyph(unsigned char ch) {
  int i = ch - 32;
  if (i < 0 || i >= kit::triplex_glyph_count) i = 0;  // unknown codes space like a blank
  return &kit::triplex_glyphs[i];
}

int64_t triplex_units(const unsigned char* s) {
  int64_t units = 0;
  for (; *s; ++s) {
    const kit::TriplexGlyph* g = triplex_glyph(*s);
    units += g->right - g->left;
  }
  return units;
}

int px(double v) { return static_cast<int>(std::lround(v)); }

void draw_bitmap(int left, int top, const unsigned char* s) {
  const int n = kit::text_size;
  for (int x = left; *s && x < screen::WIDTH; ++s, x += 8 * n) {
    const kit::Glyph8x8& g = kit::font8x8[*s];
    for (int r = 0; r < 8; r++)
      for (int c = 0; c < 8; c++) {
        if (!((g[r] >> (7 - c)) & 1)) continue;
        for (int dy = 0; dy < n; dy++)
          for (int dx = 0; dx < n; dx++) kit::plot(x + c * n + dx, top + r * n + dy, kit::color);
      }
  }
}

void draw_triplex(int left, int top, const unsigned char* s) {
  const double sx = triplex_sx(), sy = triplex_sy();
  int pen = 0;  // font units from the start of the text
  for (; *s && left + pen * sx < screen::WIDTH; ++s) {
    const kit::TriplexGlyph* g = triplex_glyph(*s);
    bool down = false;
    int last_x = 0, last_y = 0;
    for (int i = 0; i < g->count; i++) {
      const kit::TriplexPoint& p = kit::triplex_points[g->first + i];
      if (p.x == kit::TRIPLEX_PEN_UP) {
        down = false;
        continue;
      }
      int x = left + px((pen + p.x - g->left) * sx);
      int y = top + px((p.y - BOX_TOP) * sy);
      if (down) kit::draw_line(last_x, last_y, x, y, kit::color, LINE_THIN);
      down = true;
      last_x = x;
      last_y = y;
    }
    pen += g->right - g->left;
  }
}

}  // namespace

namespace kit {

int text_width(const unsigned char* s) {
  int64_t w;
  if (kit::text_font == FONT_TRIPLEX)
    w = std::llround(static_cast<double>(triplex_units(s)) * triplex_sx());
  else
    w = static_cast<int64_t>(std::strlen(reinterpret_cast<const char*>(s))) * 8 * kit::text_size;
  return w > INT_MAX ? INT_MAX : static_cast<int>(w);
}

int text_height() {
  // Both the box's top and bottom unit rows are inside it.
  if (kit::text_font == FONT_TRIPLEX) return px((BOX_BOTTOM - BOX_TOP) * triplex_sy()) + 1;
  return 8 * kit::text_size;
}

}  // namespace kit

void settextstyle(int font, int direction, int charsize) {
  if (font == FONT_BITMAP || font == FONT_TRIPLEX)
    kit::text_font = font;
  else
    kit::graph_error = KIT_BAD_FONT;
  // Text is always laid out horizontally; the direction is only remembered.
  kit::text_direction = direction;
  kit::text_size = charsize < MIN_SIZE ? MIN_SIZE : charsize > MAX_SIZE ? MAX_SIZE : charsize;
}

void settextjustify(int horiz, int vert) {
  if (horiz < JUSTIFY_LEFT || horiz > JUSTIFY_RIGHT || vert < JUSTIFY_BOTTOM || vert > JUSTIFY_TOP) {
    kit::graph_error = KIT_FAILED;
    return;
  }
  kit::text_hjust = horiz;
  kit::text_vjust = vert;
}

void outtextxy(int x, int y, const char* textstring) {
  if (!textstring) return;
  const auto* s = reinterpret_cast<const unsigned char*>(textstring);
  const int w = kit::text_width(s), h = kit::text_height();
  // Centring uses integer halves; right-justified text ends at x - 1 and
  // bottom-justified text has its last row on y.
  int64_t left = x, top = y;
  if (kit::text_hjust == JUSTIFY_CENTRE) left -= w / 2;
  if (kit::text_hjust == JUSTIFY_RIGHT) left -= w;
  if (kit::text_vjust == JUSTIFY_BOTTOM) top -= h - 1;
  if (kit::text_vjust == 1) top -= h / 2;
  // Text wholly off the page draws nothing (and its coordinates may be
  // anything); text that reaches the page is clipped pixel by pixel.
  const bool reaches_page = left < screen::WIDTH && left + w >= 0 && top < screen::HEIGHT && top + h >= 0;
  if (reaches_page) {
    if (kit::text_font == FONT_TRIPLEX)
      draw_triplex(static_cast<int>(left), static_cast<int>(top), s);
    else
      draw_bitmap(static_cast<int>(left), static_cast<int>(top), s);
  }
  kit::report_drawn();
}

}  // namespace qv
