// Page 9: how Dizu 9 is played, then a small grid with one marked square.
#include "help/pages.h"
#include "toolkit/wait.h"

namespace qv {

// The spellings are the game's own.
static const char* const Dizu9_lines[PAGE_LINES] = {
    "The objective of Dizu 9 is to highlight each of",
    "the squares that are adjacent to eight squares",
    "with numbers different from each other and",
    "the center square.  Highlight only the center",
    "square.  To highlight a square, just point and",
    "click.  To find these squares, look for nine",
    "squares (arranged 3x3) with different numbers,",
    "and select the center square.  When you found",
    "all of these, click on the Check button. If you",
    "labled them all correctly, the game will end.",
    "If not, you will be told how far off you are.",
    "If you select 'Quit' then the correct squares",
    "will be shown",
};

void Page_dizu9(void) {
  Show_lines(Dizu9_lines, PAGE_LINES);
  Wait_key_or_click();

  Clear_page();
  Help_screen = 2;
  Demo_square_grid();
  Show_continue();
  Release_click_wait();
}

}  // namespace qv
