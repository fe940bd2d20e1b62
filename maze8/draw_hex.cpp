// One hexagon of the Dari 8 field, also drawn by the instruction pages.
#include "maze8/maze8.h"

#include "toolkit/kit.h"

namespace qv {

void Draw_hex(int16_t x, int16_t y) {
  // Seven points, the first repeated at the end, as the board always drew it.
  int hex[14] = {x, y, x + 10, y - 10, x + 27, y - 10, x + 37, y, x + 27, y + 10, x + 10, y + 10, x, y};
  fillpoly(7, hex);
}

}  // namespace qv
