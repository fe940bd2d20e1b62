// Help: saves the screen under the panel, draws the panel, shows the page
// asked for and puts the screen back.
#include "help/help.h"
#include "help/pages.h"
#include "toolkit/kit.h"
#include "toolkit/screenstore.h"
#include "toolkit/wait.h"

namespace qv {

int16_t Help_page = 0, Help_screen = 0;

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

  Help_page = page;
  Help_screen = 1;
  switch (page) {
    case HELP_GENERAL: Page_general(); break;
    case HELP_DARI8: Page_dari8(); break;
    case HELP_DIZU9: Page_dizu9(); break;
    case HELP_VUZO10: Page_vuzo10(); break;
    // DEPARTURE: a page number with no page waits like any page (DEPARTURES.md, Instruction pages).
    default:  // no such page: the empty panel still waits to be dismissed
      Wait_key_or_click();
      break;
  }
  Help_screen = 0;

  putimage(119, 59, Screenstore, 0);
}

}  // namespace qv
