// Console output. In text mode characters go to the 80 x 25 text screen in
// the current attribute; on the graphics page they are drawn into the 8 x 14
// cells of an 80 x 25 grid, which is how the clock and the count panel put
// their figures on the puzzle screens.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/console/console.h"
#include "platform/kit/draw_state.h"
#include "platform/kit/font8x8.h"
#include "platform/kit/raster.h"
#include "platform/screen/screen.h"

namespace qv {
namespace {

uint8_t text_attr = screen::TEXT_PLAIN;

// Console text on the graphics page: light grey glyphs on colour 0 cells.
constexpr int CELL_W = 8, CELL_H = 14, GLYPH_TOP = 3;
constexpr int PAGE_INK = 7, PAGE_PAPER = 0;

void scroll_up() {
  std::memmove(screen::text_chars[0], screen::text_chars[1], sizeof screen::text_chars[0] * (screen::TEXT_ROWS - 1));
  std::memmove(screen::text_attrs[0], screen::text_attrs[1], sizeof screen::text_attrs[0] * (screen::TEXT_ROWS - 1));
  std::memset(screen::text_chars[screen::TEXT_ROWS - 1], ' ', screen::TEXT_COLS);
  std::memset(screen::text_attrs[screen::TEXT_ROWS - 1], text_attr, screen::TEXT_COLS);
}

bool on_page() { return screen::mode == screen::Mode::Graphics; }

// One row down: the text screen scrolls below its last row, the page's grid
// stays on its last row.
void line_feed() {
  if (screen::cursor_row < screen::TEXT_ROWS)
    screen::cursor_row++;
  else if (!on_page())
    scroll_up();
}

void draw_page_cell(int col, int row, uint8_t ch) {
  const int x0 = (col - 1) * CELL_W, y0 = (row - 1) * CELL_H;
  const kit::Glyph8x8& g = kit::font8x8[ch];
  for (int y = 0; y < CELL_H; y++) {
    const int gr = y - GLYPH_TOP;
    const uint8_t bits = gr >= 0 && gr < 8 ? g[gr] : 0;
    for (int x = 0; x < CELL_W; x++) kit::plot(x0 + x, y0 + y, (bits >> (7 - x)) & 1 ? PAGE_INK : PAGE_PAPER);
  }
}

void put_char(uint8_t ch) {
  if (on_page())
    draw_page_cell(screen::cursor_col, screen::cursor_row, ch);
  else {
    screen::text_chars[screen::cursor_row - 1][screen::cursor_col - 1] = ch;
    screen::text_attrs[screen::cursor_row - 1][screen::cursor_col - 1] = text_attr;
  }
  if (++screen::cursor_col > screen::TEXT_COLS) {
    screen::cursor_col = 1;
    line_feed();
  }
}

// Writes formatted text at the cursor; crlf makes '\n' return to column 1
// as well (printf), otherwise it only moves down (cprintf).
int write_formatted(bool crlf, const char* format, va_list args) {
  if (!format) return -1;
  char buffer[1024];
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) return n;
  if (n >= static_cast<int>(sizeof buffer)) n = sizeof buffer - 1;  // longer output is cut
  // The cursor is shared with the mode switches; never write off the grid.
  if (screen::cursor_col < 1 || screen::cursor_col > screen::TEXT_COLS) screen::cursor_col = 1;
  if (screen::cursor_row < 1 || screen::cursor_row > screen::TEXT_ROWS) screen::cursor_row = 1;
  for (int i = 0; i < n; i++) {
    const auto ch = static_cast<uint8_t>(buffer[i]);
    switch (ch) {
      case '\n':
        if (crlf) screen::cursor_col = 1;
        line_feed();
        break;
      case '\r': screen::cursor_col = 1; break;
      case '\a': break;
      default: put_char(ch);
    }
  }
  // On the page only the cells written changed (the clock's digits).
  if (on_page())
    kit::report_drawn();
  else
    screen::changed();
  return n;
}

}  // namespace

void textmode(int /*newmode*/) {
  // Only the 80 x 25 colour mode exists; every mode number selects it.
  screen::mode = screen::Mode::Text;
  text_attr = screen::TEXT_PLAIN;
  screen::clear_text_screen(screen::TEXT_PLAIN);
}

void textcolor(int newcolor) { text_attr = static_cast<uint8_t>((text_attr & 0x70) | (newcolor & 0x8F)); }

void textbackground(int newcolor) { text_attr = static_cast<uint8_t>((text_attr & 0x8F) | ((newcolor & 7) << 4)); }

void gotoxy(int col, int row) {
  if (col < 1 || col > screen::TEXT_COLS || row < 1 || row > screen::TEXT_ROWS) return;
  screen::cursor_col = col;
  screen::cursor_row = row;
}

int cprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = write_formatted(false, format, args);
  va_end(args);
  return n;
}

int printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = write_formatted(true, format, args);
  va_end(args);
  return n;
}

}  // namespace qv
