// Dari 8's instruction page (page 8): how it is played, then a small field
// of ten hexagon columns by six rows whose row 3 is the best path, with its
// count.
#include "help/pages.h"
#include "maze8/maze8.h"
#include "toolkit/kit.h"
#include "toolkit/wait.h"

namespace qv {

static const char* const Hex_caption[7] = {
    "This is the", "best path.", "Not all", "paths are", "as straight", "as this is,", "however.",
};

static void Demo_hex_field(void) {
  int16_t g, i, h, x, y, v, k;
  int16_t total = 0;
  char text[8];

  // Columns 2g and 2g + 1; odd columns stand half a hexagon lower.
  for (g = 0; g < 5; g++)
    for (i = 0; i < 6; i++)
      for (h = 0; h < 2; h++) {
        setfillstyle(1, i == 3 ? 11 : 15);
        x = (int16_t)(140 + 54 * g + 27 * h);
        y = (int16_t)(90 + 20 * i + 10 * h);
        Draw_hex(x, y);
        if (i == 3) {
          v = (int16_t)((int32_t)rand() * 3 / 32768 + 1);
          total = (int16_t)(total + v);
        } else {
          v = (int16_t)((int32_t)rand() * 5 / 32768 + 4);
        }
        outtextxy(x + 14, y + 5, itoa(v, text, 10));
      }

  outtextxy(150, 240, "Count:");
  outtextxy(206, 240, itoa(total, text, 10));
  for (k = 0; k < 7; k++) outtextxy(426, 110 + LINE_STEP * k, Hex_caption[k]);

  // Here the continue line shares the line of "Count:", in black.
  outtextxy(173, 240, CONTINUE_LINE);
}

// "lightgreen" for the light cyan of a selected hex, as the DOS page had it
// (DEPARTURES.md, Kept from the DOS program).
static const char* const Dari8_lines[PAGE_LINES] = {
    "The objective of Dari 8 is to make a path from",  "the left side of the screen to the right, with",
    "the lowest count possible.  A path consists of",  "an unbroken string of lightgreen colored hexes.",
    "To select a hexagon, just point and click, and",  "it will toggle on (lightgreen-part of the path)",
    "and off (white-not part of a path).  The clear",  "button turns all hexes off, so you can start",
    "fresh on a new path.  When you think you have a", "good path, click on the Check button. If the",
    "path is good (has the lowest possible count),",   "the game will end.  If not, you will be told",
    "how far off you are from the best count.",
};

void Page_dari8(void) {
  Show_lines(Dari8_lines, PAGE_LINES);
  Wait_key_or_click();

  Clear_page();
  Dump_help_screen = 2;
  Demo_hex_field();
  Release_click_wait();
}

}  // namespace qv
