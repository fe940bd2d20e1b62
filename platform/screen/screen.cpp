/*
 * Holds the one shared picture state that writers fill and a backend presents, and records which
 * part of the page is out of date. Changes reach add_damage through the changed() helpers, which
 * also raise the serial; take_damage hands the record over and empties it. Colour helpers turn EGA
 * values into RGB.
 */
#include "platform/screen/screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "charset/cp437.h"

namespace qv::screen {

Mode mode = Mode::Text;
uint8_t pixels[HEIGHT][WIDTH];
uint8_t palette[16];
uint8_t text_chars[TEXT_ROWS][TEXT_COLS];
uint8_t text_attrs[TEXT_ROWS][TEXT_COLS];
int cursor_col = 1, cursor_row = 1;
bool pointer_shown = false;
int pointer_x = 320, pointer_y = 175;
uint64_t serial = 1;
void (*watcher)() = nullptr;
Damage damage;

namespace {

Rect unite(const Rect& a, const Rect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Overlapping or touching edge to edge.
bool meet(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

int64_t area(const Rect& r) { return int64_t{r.w} * r.h; }

}  // namespace

// Keeps the listed rectangles from overlapping or touching: whatever meets r is taken out and
// absorbed into it before r is stored.
void add_damage(Damage& d, Rect r) {
  if (d.all) return;
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.w, WIDTH), y1 = std::min(r.y + r.h, HEIGHT);
  if (x1 <= x0 || y1 <= y0) return;
  r = Rect{x0, y0, x1 - x0, y1 - y0};
  // A merged rectangle may now meet others: merge until none does.
  for (bool merged = true; merged;) {
    merged = false;
    for (int i = 0; i < d.count; i++) {
      if (!meet(d.rects[i], r)) continue;
      r = unite(d.rects[i], r);
      // The last entry fills the gap, so list order means nothing; the scan restarts because r has
      // grown.
      d.rects[i] = d.rects[--d.count];
      merged = true;
      break;
    }
  }
  if (d.count == DAMAGE_RECTS) {
    int best = 0;
    int64_t growth = INT64_MAX;
    for (int i = 0; i < d.count; i++) {
      int64_t g = area(unite(d.rects[i], r)) - area(d.rects[i]);
      if (g < growth) {
        growth = g;
        best = i;
      }
    }
    r = unite(d.rects[best], r);
    d.rects[best] = d.rects[--d.count];
    // One slot is free now, so this call cannot find the list full again.
    return add_damage(d, r);  // the union may meet others
  }
  d.rects[d.count++] = r;
}

Damage take_damage() {
  Damage taken = damage;
  damage.all = false;
  damage.count = 0;
  return taken;
}

namespace {
struct PaletteInit {
  // No changed() is needed here, since damage starts out covering everything.
  PaletteInit() { std::memcpy(palette, DEFAULT_PALETTE, sizeof palette); }
} palette_init;
}  // namespace

void reset_palette() {
  std::memcpy(palette, DEFAULT_PALETTE, sizeof palette);
  changed();
}

// For example 20 (binary 010100) sets red high and green low, giving 0xAA5500, brown.
uint32_t ega_rgb(int value) {
  // Each gun has a low bit (one third) and a high bit (two thirds).
  auto gun = [value](int high_bit, int low_bit) -> uint32_t {
    return ((value >> high_bit) & 1) * 0xAA + ((value >> low_bit) & 1) * 0x55;
  };
  return gun(2, 5) << 16 | gun(1, 4) << 8 | gun(0, 3);
}

void clear_text_screen(uint8_t attr) {
  std::memset(text_chars, ' ', sizeof text_chars);
  std::memset(text_attrs, attr, sizeof text_attrs);
  cursor_col = cursor_row = 1;
  changed();
}

std::string text_row_utf8(int row) { return charset::cp437_to_utf8(text_chars[row], TEXT_COLS); }

// Reads the default palette, so changes to palette leave text colours alone; index 16 wraps to 0.
uint32_t text_rgb(int index) { return ega_rgb(DEFAULT_PALETTE[index & 15]); }

}  // namespace qv::screen
