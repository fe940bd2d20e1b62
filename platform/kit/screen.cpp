/*
 * Holds the shared screen state, graphics page and text cells alike, and converts palette values
 * to RGB and text rows to UTF-8.
 */
#include "platform/kit/screen.h"

#include <cstring>

#include "dump/cp437.h"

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

const uint8_t default_palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

namespace {
// Fills the palette during static initialisation, so it is usable before any reset_palette call.
struct PaletteInit {
  PaletteInit() { std::memcpy(palette, default_palette, sizeof palette); }
} palette_init;
}  // namespace

void reset_palette() {
  std::memcpy(palette, default_palette, sizeof palette);
  changed();
}

uint32_t ega_rgb(int value) {
  // Each gun has a low bit (one third) and a high bit (two thirds).
  auto gun = [value](int high_bit, int low_bit) -> uint32_t {
    // Value 20 sets bits 2 and 4: red 0xAA, green 0x55, blue 0, giving 0xAA5500.
    return ((value >> high_bit) & 1) * 0xAA + ((value >> low_bit) & 1) * 0x55;
  };
  return gun(2, 5) << 16 | gun(1, 4) << 8 | gun(0, 3);
}

std::string text_row_utf8(int row) { return dump::cp437_to_utf8(text_chars[row], TEXT_COLS); }

// Reads the default table, so setpalette never recolours text.
uint32_t text_rgb(int index) { return ega_rgb(default_palette[index & 15]); }

}  // namespace qv::screen
