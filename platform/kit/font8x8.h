// The 8x8 bitmap font: all 256 code page 437 characters, drawn for this game.
//
// Rules the screens rely on:
// - digits leave the bottom row (7) and the edge columns (0 and 7) empty, so
//   a probe just below or beside a centred digit still reads the fill colour;
// - letters leave column 7 empty, which spaces them apart;
// - box-drawing and block characters run to the cell edges so frames join.
#pragma once
#include <array>
#include <cstdint>

namespace qv::kit {

// Row r (0 = top) of character ch; bit 7 is column 0, the leftmost.
using Glyph8x8 = std::array<uint8_t, 8>;
extern const std::array<Glyph8x8, 256> font8x8;

inline bool font8x8_pixel(uint8_t ch, int col, int row) { return (font8x8[ch][row] >> (7 - col)) & 1; }

}  // namespace qv::kit
