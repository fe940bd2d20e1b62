// Dizu 9's instruction page (page 9): how it is played, then a small grid
// of eight columns by five rows of squares, one highlighted, whose 3x3 block
// holds 1 to 9 once each.
#include "find9/find9.h"
#include "help/pages.h"
#include "toolkit/kit.h"
#include "toolkit/wait.h"

namespace qv {

static const char* const Grid_caption[7] = {
    "This square", "has eight", "adjacent", "squares", "with", "different", "values.",
};

static void Demo_square_grid(void) {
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

// The spellings are the game's own.
// "labled" as the DOS page spelled it (DEPARTURES.md, Kept from the DOS program).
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
  Dump_help_screen = 2;
  Demo_square_grid();
  Show_continue();
  Release_click_wait();
}

}  // namespace qv
