// The stroked triplex font, generated at build time from Hershey data by
// tools/hershey2cpp (generated/triplex_data.cpp).
//
// Font units: x grows rightward, y downward; the baseline is at y = 9 and
// capitals reach up to y = -12. A glyph's pen starts at `left` and the next
// glyph starts `right - left` units further on.
#pragma once
#include <cstdint>

namespace qv::kit {

struct TriplexPoint {
  int8_t x, y;  // x == TRIPLEX_PEN_UP: lift the pen before the next point
};
constexpr int8_t TRIPLEX_PEN_UP = -128;

struct TriplexGlyph {
  int8_t left, right;  // horizontal extents
  uint16_t first;      // index of the first point in triplex_points
  uint16_t count;      // number of points, pen lifts included
};

// Glyphs for codes 32, 33, ... in order; triplex_glyph_count of them.
extern const TriplexPoint triplex_points[];
extern const TriplexGlyph triplex_glyphs[];
extern const int triplex_glyph_count;

}  // namespace qv::kit
