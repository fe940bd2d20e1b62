#include "platform/screen/screen.h"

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

namespace {
struct PaletteInit {
  PaletteInit() { std::memcpy(palette, DEFAULT_PALETTE, sizeof palette); }
} palette_init;
}  // namespace

void reset_palette() {
  std::memcpy(palette, DEFAULT_PALETTE, sizeof palette);
  changed();
}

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

uint32_t text_rgb(int index) { return ega_rgb(DEFAULT_PALETTE[index & 15]); }

}  // namespace qv::screen
