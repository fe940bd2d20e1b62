// Vuzo 10's instruction page (page 10): how it is played; one screen, no
// demonstration.
#include "dial10/dial10.h"
#include "help/pages.h"
#include "toolkit/wait.h"

namespace qv {

// The spellings are the game's own.
// "Whey you think" and "labled" as the DOS page had them (DEPARTURES.md, Kept
// from the DOS program).
static const char* const Vuzo10_lines[PAGE_LINES] = {
    "The objective of Vuzo 10 is to get the numbers",  "1 through 10 in each quadrant of the circle",
    "(each quadrant is a different color).  To move",  "the numbers, click on the name of the ring you",
    "want to rotate.  The numbers do not have to be",  "in order, you just need the numbers to be in",
    "the proper quadrant.  Whey you think you have",   "the rings in the proper position, click on the",
    "Check button.  If you labled them all correctly", "the game will end.  If not, you will be given",
    "another chance.  If you select 'Quit' the rings", "will turn to the correct position.  To see a",
    "demo of the correct position, select 'Quit'",
};

void Page_vuzo10(void) {
  Show_lines(Vuzo10_lines, PAGE_LINES);
  Wait_key_or_click();
}

}  // namespace qv
