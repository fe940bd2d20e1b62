// Help: saves the screen under the panel, draws the panel, shows the page
// asked for and puts the screen back.
#include "help/help.h"
#include "help/pages.h"
#include "toolkit/kit.h"
#include "toolkit/puzzles.h"
#include "toolkit/screenstore.h"
#include "toolkit/wait.h"

namespace qv {

int16_t Dump_help_page = 0, Dump_help_screen = 0;

const char CONTINUE_LINE[] = "              CLICK TO CONTINUE";

// The white page area, first corner repeated; also used to clear it.
static const int Page_area[10] = {123, 63, 517, 63, 517, 257, 123, 257, 123, 63};

void Show_lines(const char* const* lines, int16_t count) {
  int16_t k;

  for (k = 0; k < count; k++) outtextxy(TEXT_X, FIRST_LINE_Y + LINE_STEP * k, lines[k]);
}

void Clear_page(void) {
  setfillstyle(1, 15);
  fillpoly(5, Page_area);
}

void Show_continue(void) {
  setcolor(0);
  outtextxy(CONTINUE_X, CONTINUE_Y, CONTINUE_LINE);
}

void Help(int16_t page) {
  int16_t p;
  void (*screens)(void) = nullptr;

  // Page 0, or the puzzle's own page; none for a number no page has.
  if (page == HELP_GENERAL) screens = Page_general;
  for (p = 0; p < PUZZLE_COUNT; p++)
    if (PUZZLES[p].help_page == page) screens = PUZZLES[p].show_help;

  setcolor(6);
  setfillstyle(1, 15);
  getimage(119, 59, 521, 261, Screenstore);

  // A one-pixel black edge round a three-pixel brown band.
  rectangle(120, 60, 520, 260);
  rectangle(121, 61, 519, 259);
  rectangle(122, 62, 518, 258);
  setcolor(1);
  rectangle(119, 59, 521, 261);
  fillpoly(5, Page_area);

  settextjustify(0, 0);
  settextstyle(0, 0, 1);
  Show_continue();
  setcolor(1);

  Dump_help_page = page;
  Dump_help_screen = 1;
  if (screens) {
    screens();
  } else {
    // DEPARTURE: a page number with no page waits like any page (DEPARTURES.md, Instruction pages).
    Wait_key_or_click();  // the empty panel still waits to be dismissed
  }
  Dump_help_screen = 0;

  putimage(119, 59, Screenstore, 0);
}

}  // namespace qv
