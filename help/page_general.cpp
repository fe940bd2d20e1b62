// Page 0: how Quorvane is played, and a word about the game itself.
#include <cstdio>

#include "help/pages.h"
#include "scores/save_place.h"
#include "toolkit/wait.h"

namespace qv {

static const char* const Opening_lines[PAGE_LINES] = {
    "In Quorvane, you attempt to solve any",
    "one of three puzzles as fast as possible.  If",
    "your time is better than one of the times in",
    "the opening menu, then the new time will be",
    "saved.  Instructions on how to solve each",
    "puzzle will be shown if you click on the help",
    "button in that puzzle.  About Quorvane:",
    "Quorvane is a set of three timed logic",
    "puzzles for the mouse: Dari 8, a path of",
    "hexagons; Dizu 9, a grid of squares; and",
    "Vuzo 10, a dial of four turning rings.  Each",
    "board is made afresh every time you play, so",
    "no two games are alike.",
};

// The licence in the game's own words (the LICENSE file has the whole of
// it), then where the times are kept, told as it is for this build: beside
// the game as on DOS, in the player's data folder, or in the browser.
static const char* const Notice_lines[PAGE_LINES] = {
    "Quorvane is free software under the MIT",
    "licence: use, copy, change and share it, and",
    "pass the licence on with it.  It comes with",
    "no warranty; the whole licence is in LICENSE",
    "and in \"quorvane --version\".",
    "",
    "Your eight best times for each puzzle are kept",
    "in the file QV1.SAV, in the folder the game",
    "is started from.",
    "",
    "Good luck, and have fun!",
    "",
    "                   The Quorvane developers",
};
constexpr int LICENCE_WHERE_LINE = 4;
constexpr int PLACE_LINE = 7;  // the first line after "...are kept"
constexpr int PLACE_WIDTH = 44;

void Page_general(void) {
  Show_lines(Opening_lines, PAGE_LINES);
  Wait_key_or_click();

  Clear_page();
  Dump_help_screen = 2;
  const char* lines[PAGE_LINES];
  for (int i = 0; i < PAGE_LINES; i++) lines[i] = Notice_lines[i];
  // DEPARTURE: the notice names where this build keeps the times (DEPARTURES.md, Where the files are).
  char place[2][SHOWN_LINE_MAX + 1], indented[2][SHOWN_LINE_MAX + 3];
  if (Save_place() == SAVE_IN_FOLDER) {
    int16_t n = Save_file_lines(PLACE_WIDTH, place);
    lines[PLACE_LINE] = "in the file";
    for (int k = 0; k < 2; k++) {
      std::snprintf(indented[k], sizeof indented[k], "  %s", k < n ? place[k] : "");
      lines[PLACE_LINE + 1 + k] = indented[k];
    }
  } else if (Save_place() == SAVE_IN_BROWSER) {
    lines[PLACE_LINE] = "in this browser.";
    lines[PLACE_LINE + 1] = "";
    lines[LICENCE_WHERE_LINE] = "beside this page.";  // the page has no --version
  }
  Show_lines(lines, PAGE_LINES);
  Show_continue();
  Release_click_wait();
}

}  // namespace qv
