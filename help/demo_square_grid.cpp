// The Dizu 9 page's demonstration: eight columns by five rows of squares,
// one highlighted, whose 3x3 block holds 1 to 9 once each.
#include "help/pages.h"
#include "toolkit/kit.h"

namespace qv {

static const char* const Grid_caption[7] = {
    "This square", "has eight", "adjacent", "squares", "with", "different", "values.",
};

void Demo_square_grid(void) {
  int16_t i, j, k;
  int16_t v = 0;
  char text[8];

  for (k = 0; k <= 8; k++) line(140 + 30 * k, 100, 140 + 30 * k, 210);
  for (k = 0; k <= 5; k++) line(140, 100 + 22 * k, 380, 100 + 22 * k);

  // Column 5, row 2: the highlighted square.
  setfillstyle(1, 11);
  floodfill(303, 162, 1);

  for (i = 0; i < 8; i++)
    for (j = 0; j < 5; j++) {
      if (j == 2) {
        // Off the block, row 2 keeps the number of the square above.
        if (i == 4) v = 8;
        if (i == 5) v = 1;
        if (i == 6) v = 9;
      } else {
        v = (int16_t)((int32_t)rand() * 8 / 32768 + 2);
      }
      if (j == 1 && i >= 4) v = (int16_t)(i + 1);
      if (j == 3 && i >= 4) v = (int16_t)(i - 2);
      outtextxy(152 + 30 * i, 117 + 22 * j, itoa(v, text, 10));
    }

  for (k = 0; k < 7; k++) outtextxy(416, 110 + LINE_STEP * k, Grid_caption[k]);
}

}  // namespace qv
