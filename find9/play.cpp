// Dizu 9's play loop: marking squares, the check with its penalty, and
// giving up to see the solution.
#include "find9/find9.h"
#include "help/help.h"
#include "scores/hi_score.h"
#include "toolkit/buttons.h"
#include "toolkit/clock.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"
#include "toolkit/shown.h"
#include "toolkit/wait.h"

namespace qv {

int16_t Dump_nine_phase = NINE_OFF;

constexpr int16_t DIGIT = 8;
constexpr int16_t WRONG_PAUSE_MS = 2100;
constexpr int16_t WRONG_PENALTY_SECONDS = 2;

// The count, the words and their box; drawn again in colour 0 to erase.
static void Wrong_message(int16_t n, int16_t colour_count, int16_t colour_text) {
  char text[8];

  setcolor(colour_count);
  outtextxy(240, 300, itoa(n, text, 10));
  setcolor(colour_text);
  outtextxy(337, 300, "Squares marked wrong");
  rectangle(220, 290, 420, 310);
}

static void Report_wrong(int16_t n) {
  Wrong_message(n, 11, 15);
  delay(WRONG_PAUSE_MS);
  Wrong_message(n, 0, 0);
  // The DOS program added the seconds and carried a minute with no cap, so
  // 99:58 became 100:00; counted as clock seconds they stop where the clock
  // itself stops.
  // DEPARTURE: the penalty counted as clock seconds, capped as the clock is (DEPARTURES.md, Dizu 9's penalty).
  Add_clock_seconds(WRONG_PENALTY_SECONDS);
}

// The solution replaces the player's marks; a board that was already right
// is ranked like a solved one. Ends on a key or a mouse button, left unread.
static void Give_up(void) {
  int16_t n = Check_loc(0);

  Dump_nine_phase = NINE_REVEAL;
  setcolor(15);
  if (n == 0) {
    outtextxy(320, 300, "CORRECT !!");
    Dump_nine_phase = NINE_OFF;
    // A time that does not rank leaves the board on the screen.
    if (Save_score(COLUMN_DIZU9, Finishing_time()) == SCORE_NOT_RANKED) Dump_nine_phase = NINE_REVEAL;
  } else {
    outtextxy(320, 300, "CLICK TO CONTINUE");
  }
  // White, or the name entry's colour 13 over its own screen, as the DOS
  // program left it.
  rectangle(240, 290, 400, 310);

  // Keys typed during play must not end the wait.
  Wait_key_or_click();
}

void Play_nine(void) {
  Make_nine();
  Draw_nine();
  Dump_nine_phase = NINE_PLAYING;
  Dump_shown_screen = SHOWN_DIZU9;
  Nine_keys_start();

  for (;;) {
    // DEPARTURE: keys play the game too (DEPARTURES.md, Keyboard play).
    int16_t key = Wait_press_or_key(WAIT_CLOCK);
    if (key != 0 && !Nine_key(key)) continue;
    // The page lies over the board, which keeps the display (and its
    // fields in the dump) as Dari 8's and Vuzo 10's do.
    if (Check_button(BTN_HELP)) Help(HELP_DIZU9);
    if (Check_button(BTN_CHECK)) {
      int16_t n = Check_loc(1);
      if (n == 0) {
        setcolor(15);
        outtextxy(320, 300, "CORRECT !!");
        Dump_nine_phase = NINE_OFF;
        Save_score(COLUMN_DIZU9, Finishing_time());
        return;
      }
      Report_wrong(n);
    }
    if (Check_button(BTN_QUIT)) {
      Give_up();
      Dump_nine_phase = NINE_OFF;
      Dump_shown_screen = SHOWN_NONE;
      return;
    }
    // The clock runs on while the button is held. The pointer is hidden,
    // so the clock's mode 1 of the DOS program hid and showed nothing here;
    // mode 2 tells a pause while away that a press is being handled, which
    // is then judged where it was made, not where the pointer is after.
    // DEPARTURE: a press held over a pause is judged where it was made (DEPARTURES.md, Away and back).
    while (m_keyprs(0) != 0) Show_time(2);
    Check_nine();
  }
}

void Check_nine(void) {
  int16_t x = mse_xin, y = mse_yin, c, r;

  setcolor(1);
  if (x < 80 || x > 560 || y < 30 || y > 272) return;
  c = (int16_t)((x - 80) / 30);
  r = (int16_t)((y - 30) / 22);
  if (c >= NINE_COLUMNS || r >= NINE_ROWS) return;  // the right and bottom edges

  MARK9[c][r] = (uint8_t)Press_marks(x, y);
  setfillstyle(1, MARK9[c][r] ? MARKED_FILL : UNMARKED_FILL);
  Draw_square(r, c);
}

// The DOS rule for a press on a square is what the screen shows there: right
// of the digit, a white fill marks and anything else unmarks. A press on an
// outline reads colour 1 and so always unmarks, as it did in the DOS program.
// Kept in this one routine while the marks themselves live in MARK9.
int16_t Press_marks(int16_t x, int16_t y) {
  while (getpixel(x, y) == DIGIT) x++;
  return getpixel(x, y) == UNMARKED_FILL;
}

int16_t Check_loc(int16_t mode) {
  int16_t count = 0, c, r, target, marked;

  for (c = 0; c < NINE_COLUMNS; c++)
    for (r = 0; r < NINE_ROWS; r++) {
      target = Target_square(c, r);
      marked = Square_marked(c, r);
      if (target == marked) continue;
      count++;
      if (mode == 0) {
        MARK9[c][r] = (uint8_t)target;
        setfillstyle(1, target ? MARKED_FILL : UNMARKED_FILL);
        Draw_square(r, c);
      }
    }
  return count;
}

}  // namespace qv
