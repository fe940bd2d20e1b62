// Dari 8, the hexagon path puzzle: what the puzzle table names.
#pragma once
#include <cstdint>

namespace qv {

// Its instruction page (page 8), inside Help's panel: how it is played,
// then a small field with its best path.
void Page_dari8(void);

// One hexagon with its left corner at (x, y), 37 pixels wide and 20 high,
// filled with the fill style in force and outlined in the colour in force
// (it sets neither).
void Draw_hex(int16_t x, int16_t y);

// A whole game from the menu's "Dari 8" button: build and draw a board,
// play it until it is solved (and ranked) or given up. Returns 2.
int16_t Hex_path(void);

}  // namespace qv
