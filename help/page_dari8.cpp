// Page 8: how Dari 8 is played, then a small field with its best path.
#include "help/pages.h"
#include "toolkit/wait.h"

namespace qv {

// Explains the puzzle in two screens: thirteen lines of rules, then, once a key or click ends the
// first wait, the hexagon demonstration on a cleared page. The array must fill all PAGE_LINES
// entries, as Show_lines passes each one to outtextxy.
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
  Help_screen = 2;
  // This also draws the continue line again after Clear_page wiped it, so Show_continue is not
  // called.
  Demo_hex_field();
  Release_click_wait();
}

}  // namespace qv
