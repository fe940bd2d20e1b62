// The kit's drawing state, the palette calls and single pixels.
#include <cstring>

#include "platform/kit/draw_state.h"
#include "platform/kit/graphics.h"
#include "platform/kit/raster.h"
#include "platform/screen/screen.h"

namespace qv::kit {

// The initialisers match reset_draw_state, so drawing before initgraph uses the same defaults; a
// change to one needs the other.
int color = 15;
int fill_pattern = FILL_SOLID;
int fill_color = 15;
int line_thickness = LINE_THIN;
int text_font = FONT_BITMAP;
int text_direction = TEXT_HORIZONTAL;
int text_size = 1;
int text_hjust = JUSTIFY_LEFT;
int text_vjust = JUSTIFY_TOP;
int graph_error = KIT_OK;
// Starts inverted (x0 at WIDTH, x1 at -1), so the first mark_drawn sets all four edges.
Drawn drawn;

// Leaves graph_error alone; initgraph sets that itself.
void reset_draw_state() {
  color = 15;
  fill_pattern = FILL_SOLID;
  fill_color = 15;
  line_thickness = LINE_THIN;
  text_font = FONT_BITMAP;
  text_direction = TEXT_HORIZONTAL;
  text_size = 1;
  text_hjust = JUSTIFY_LEFT;
  text_vjust = JUSTIFY_TOP;
}

void plot(int x, int y, int c) { put(x, y, static_cast<uint8_t>(c & 15)); }

}  // namespace qv::kit

namespace qv {

// Pixels hold indices, so what is already drawn in this index changes colour too. A bad index is
// ignored, while value wraps: 64 becomes 0.
void setpalette(int index, int value) {
  if (index < 0 || index > 15) return;
  screen::palette[index] = static_cast<uint8_t>(value & 63);
  screen::changed();
}

// Copies the value once; a later setpalette on index does not carry over to entry 0.
void setbkcolor(int index) {
  index &= 15;
  screen::palette[0] = screen::palette[index];
  screen::changed();
}

void cleardevice(void) {
  std::memset(screen::pixels, 0, sizeof screen::pixels);
  screen::changed();
}

void setcolor(int color) { kit::color = color & 15; }
int getcolor(void) { return kit::color; }

// Only solid lines are drawn; any width but 3 is the normal width.
void setlinestyle(int /*style*/, unsigned /*pattern*/, int thickness) {
  // A width of 2, for example, is stored as 1.
  kit::line_thickness = thickness == LINE_THICK ? LINE_THICK : LINE_THIN;
}

// The pattern is stored unchecked; area_fill_color paints colour 0 for pattern 0 and the fill
// colour for any other.
void setfillstyle(int pattern, int color) {
  kit::fill_pattern = pattern;
  kit::fill_color = color & 15;
}

void getlinesettings(struct linesettingstype* lineinfo) {
  lineinfo->linestyle = LINE_SOLID;
  lineinfo->upattern = 0xFFFF;
  lineinfo->thickness = kit::line_thickness;
}

void getfillsettings(struct fillsettingstype* fillinfo) {
  fillinfo->pattern = kit::fill_pattern;
  fillinfo->color = kit::fill_color;
}

void gettextsettings(struct textsettingstype* texttypeinfo) {
  texttypeinfo->font = kit::text_font;
  texttypeinfo->direction = kit::text_direction;
  texttypeinfo->charsize = kit::text_size;
  texttypeinfo->horiz = kit::text_hjust;
  texttypeinfo->vert = kit::text_vjust;
}

// plot only marks the box, so the report has to follow here.
void putpixel(int x, int y, int color) {
  kit::plot(x, y, color);
  kit::report_drawn();
}

// Off the page reads as 0, the same as a pixel of colour 0.
unsigned getpixel(int x, int y) { return kit::on_page(x, y) ? screen::pixels[y][x] : 0u; }

}  // namespace qv
