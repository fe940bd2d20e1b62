// The dial's geometry: where every spoke of one quarter runs, by ring,
// sector and quarter-sector sub-step. The other quarters are mirror images.
#include "dial10/dial.h"

namespace qv {

int16_t MLX[2][5][5][5];
int16_t MLY[2][5][5][5];
const int16_t c_xoff = 320, c_yoff = 150, Radius = 160;

// Inner x, inner y, outer x, outer y for sub-steps 0..4 of each ring and
// sector. The points follow ellipses 0.775 as high as wide (the kit's circles
// in this mode), hand-placed: computing them gives points a pixel or two off,
// and these are the ones the dial has always been drawn with.
struct Sector_spokes {
  int16_t ring, sector;
  int16_t end[5][4];
};

static const Sector_spokes Spokes[10] = {
    {1, 1, {{0, 0, 39, 0}, {0, 0, 36, 11}, {0, 0, 28, 21}, {0, 0, 15, 28}, {0, 0, 0, 30}}},
    {2, 1, {{41, 0, 79, 0}, {41, 6, 79, 12}, {38, 12, 73, 24}, {34, 17, 65, 34}, {30, 22, 55, 44}}},
    {2, 2, {{30, 22, 55, 44}, {22, 27, 43, 52}, {15, 29, 29, 58}, {8, 31, 16, 59}, {0, 32, 0, 61}}},
    {3, 1, {{81, 0, 119, 0}, {80, 9, 118, 12}, {78, 17, 115, 24}, {75, 25, 110, 32}, {69, 31, 103, 45}}},
    {3, 2, {{69, 31, 103, 45}, {65, 38, 95, 56}, {57, 43, 85, 65}, {50, 50, 73, 73}, {40, 53, 60, 80}}},
    {3, 3, {{40, 53, 60, 80}, {32, 58, 46, 85}, {22, 61, 31, 89}, {12, 62, 16, 91}, {0, 64, 0, 92}}},
    {4, 1, {{121, 0, 159, 0}, {120, 9, 159, 12}, {118, 18, 156, 24}, {115, 27, 153, 35}, {111, 36, 147, 47}}},
    {4, 2, {{111, 36, 147, 47}, {106, 44, 141, 57}, {100, 52, 133, 68}, {93, 59, 123, 78}, {85, 66, 113, 86}}},
    {4, 3, {{85, 66, 113, 86}, {76, 73, 101, 95}, {67, 78, 87, 102}, {58, 83, 75, 108}, {47, 86, 61, 113}}},
    {4, 4, {{47, 86, 61, 113}, {36, 89, 46, 117}, {25, 92, 31, 120}, {13, 93, 15, 122}, {0, 94, 0, 123}}},
};

void Dial_geometry(void) {
  for (const Sector_spokes& s : Spokes)
    for (int16_t k = 0; k <= 4; k++) {
      MLX[0][s.ring][s.sector][k] = s.end[k][0];
      MLY[0][s.ring][s.sector][k] = s.end[k][1];
      MLX[1][s.ring][s.sector][k] = s.end[k][2];
      MLY[1][s.ring][s.sector][k] = s.end[k][3];
    }
}

}  // namespace qv
