// The game's own mouse pointer: a white arrow with a black edge, its hot
// spot at the tip.
#include "platform/frame/frame_compose.h"

namespace qv::frame {

namespace {

// 'X' edge, 'o' body, anything else see-through. Row 0 holds the tip.
constexpr const char* ARROW[] = {
    "X",          "XX",          "XoX",     "XooX",     "XoooX",    "XooooX",    "XoooooX",   "XooooooX", "XoooooooX",
    "XooooooooX", "XoooooXXXXX", "XooXooX", "XoX XooX", "XX  XooX", "X    XooX", "     XooX", "      XX",
};

constexpr uint32_t EDGE = 0xFF000000u;
constexpr uint32_t BODY = 0xFFFFFFFFu;

}  // namespace

Box pointer_area(int x, int y) {
  int rows = (int)(sizeof ARROW / sizeof ARROW[0]), widest = 0;
  for (int r = 0; r < rows; r++) {
    int w = 0;
    while (ARROW[r][w]) w++;
    if (w > widest) widest = w;
  }
  return Box{x, y, widest, rows};
}

void draw_pointer_arrow(Frame& frame, int x, int y) {
  int rows = (int)(sizeof ARROW / sizeof ARROW[0]);
  for (int r = 0; r < rows; r++) {
    int py = y + r;
    if (py < 0 || py >= frame.h) continue;
    for (int c = 0; ARROW[r][c]; c++) {
      int px = x + c;
      if (px < 0 || px >= frame.w) continue;
      char k = ARROW[r][c];
      if (k == 'X')
        frame.px[py * frame.w + px] = EDGE;
      else if (k == 'o')
        frame.px[py * frame.w + px] = BODY;
    }
  }
}

}  // namespace qv::frame
