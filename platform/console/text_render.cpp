// The text screen as a picture: 80 x 25 cells of 8 x 16 pixels, each 8x8
// glyph row shown twice, in the sixteen text colours (indices 0..15).
#include "platform/kit/font8x8.h"
#include "platform/screen/screen.h"

namespace qv::screen {

void render_text_screen(uint8_t out[400][640], bool blink_on) {
  for (int r = 0; r < TEXT_ROWS; r++)
    for (int c = 0; c < TEXT_COLS; c++) {
      const uint8_t attr = text_attrs[r][c];
      const uint8_t fg = attr & 15, bg = (attr >> 4) & 7;
      // A blinking character disappears into its background in the off phase.
      const bool hidden = (attr & 0x80) && !blink_on;
      const kit::Glyph8x8& g = kit::font8x8[text_chars[r][c]];
      for (int y = 0; y < 16; y++) {
        const uint8_t bits = hidden ? 0 : g[y / 2];
        uint8_t* px = &out[r * 16 + y][c * 8];
        for (int x = 0; x < 8; x++) px[x] = (bits >> (7 - x)) & 1 ? fg : bg;
      }
    }
}

}  // namespace qv::screen
