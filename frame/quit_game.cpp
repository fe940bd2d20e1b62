// The farewell: a framed blue text screen left standing as the program ends.
#include <cstring>

#include "frame/frame.h"
#include "scores/save_place.h"
#include "toolkit/kit.h"

namespace qv {

static void Frame_line(unsigned char left, unsigned char fill, unsigned char right) {
  char text[81];
  text[0] = (char)left;
  std::memset(text + 1, fill, 78);
  text[79] = (char)right;
  text[80] = '\0';
  cprintf("%s", text);  // the 80th character moves the cursor to the next row
}

// Where the times are kept, rows 9 to 11: beside the game as on DOS, in the
// player's data folder, or in the browser.
// DEPARTURE: the farewell names where this build keeps the times (DEPARTURES.md, Where the files are).
static void Tell_save_place(void) {
  constexpr int WIDTH = 70;  // columns 9 to 78
  char place[2][SHOWN_LINE_MAX + 1];
  switch (Save_place()) {
    case SAVE_IN_FOLDER:
      gotoxy(9, 9);
      if (Save_file_lines(WIDTH - 29, place) == 1) {
        cprintf("Your best times are kept in %s.", place[0]);
        gotoxy(9, 10);
      } else {
        // A longer path has row 10, and row 11 when it needs it, to itself.
        cprintf("Your best times are kept in");
        int16_t lines = Save_file_lines(WIDTH, place);
        gotoxy(9, 10);
        cprintf("%s", place[0]);
        gotoxy(9, 11);
        if (lines == 2) {
          cprintf("%s", place[1]);
          break;
        }
      }
      cprintf("Come back and beat them: every board is new each time you play.");
      break;
    case SAVE_IN_BROWSER:
      gotoxy(9, 9);
      cprintf("Your best times are kept in this browser. Come back");
      gotoxy(9, 10);
      cprintf("and beat them: every board is new each time you play.");
      break;
    default:
      gotoxy(9, 9);
      cprintf("Your best times are kept in QV1.SAV, beside the game. Come back");
      gotoxy(9, 10);
      cprintf("and beat them: every board is new each time you play.");
  }
}

int Quit_game(void) {
  int row;

  restorecrtmode();
  textmode(TEXT_C80);
  textbackground(BLUE);
  textcolor(WHITE);

  // The box fills the top 17 rows and leaves the rest black, so in a tall
  // window it stands at the top (DEPARTURES.md, Kept from the DOS program).
  gotoxy(1, 1);
  Frame_line(201, 205, 187);
  for (row = 2; row <= 16; row++) Frame_line(186, ' ', 186);
  Frame_line(200, 205, 188);

  gotoxy(9, 3);
  cprintf("Thanks for playing Quorvane I.");
  gotoxy(9, 5);
  cprintf("Dari 8 wants the cheapest path across the hexagons, Dizu 9");
  gotoxy(9, 6);
  cprintf("hides blocks of nine different numbers, and Vuzo 10 turns its");
  gotoxy(9, 7);
  cprintf("rings until every quarter holds the numbers 1 to 10.");
  Tell_save_place();
  // The licence in a line (the LICENSE file has the whole of it).
  gotoxy(9, 12);
  cprintf("Quorvane is free software under the MIT licence: use, copy, change");
  gotoxy(9, 13);
  if (Save_place() == SAVE_IN_BROWSER)
    cprintf("and share it. Its full licence: the file LICENSE beside this page.");
  else
    cprintf("and share it. Its full licence: LICENSE, or \"quorvane --version\".");
  gotoxy(9, 15);
  cprintf("Have a good day!");

  textcolor(WHITE + BLINK);
  gotoxy(50, 16);
  cprintf("THANKS!");

  gotoxy(1, 17);
  delay(500);
  return 0;
}

}  // namespace qv
