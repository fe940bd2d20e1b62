// The cover over a puzzle while the window is away. The DOS program owned the
// whole screen and could not lose the focus; a window can, and a clock that
// ran on meanwhile, or a board left readable beside another window, would
// turn a phone call into a lost time or into free thinking time.
// DEPARTURE: the whole pause is an addition (DEPARTURES.md, Away and back).
#include "toolkit/pause.h"

#include "platform/host/services.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"
#include "toolkit/shown.h"
#include "toolkit/wait.h"

namespace qv {

int16_t Dump_paused = 0;

// The whole page in the kit's image layout: a 4-byte header, then 350 rows
// of four planes of 80 bytes.
static constexpr unsigned PAUSESTORE_SIZE = 4 + 350 * 4 * 80;
static unsigned char Pausestore[PAUSESTORE_SIZE];

// The panel, framed as the instruction pages frame theirs: a one-pixel edge
// in colour 1 round a three-pixel brown band, a white page inside.
static const int Cover_page[10] = {223, 128, 417, 128, 417, 222, 223, 222, 223, 128};

int16_t Away_from_game(void) { return host::away && !host::dos_clock ? 1 : 0; }

static void Draw_cover(void) {
  cleardevice();
  setlinestyle(0, 0xFFFF, 1);
  setcolor(6);
  rectangle(220, 125, 420, 225);
  rectangle(221, 126, 419, 224);
  rectangle(222, 127, 418, 223);
  setcolor(1);
  rectangle(219, 124, 421, 226);
  setfillstyle(1, 15);
  fillpoly(5, Cover_page);

  settextjustify(1, 1);
  settextstyle(1, 0, 4);
  outtextxy(320, 150, "Paused");
  settextstyle(0, 0, 1);
  outtextxy(320, 185, "The clock is stopped.");
  setcolor(0);
  outtextxy(320, 208, "CLICK TO CONTINUE");
}

// Nothing counts while the window is away; once it is back, keys typed
// before are dropped and the next key or press ends the wait, unless the
// window has gone away again meanwhile.
static void Wait_for_return(void) {
  for (;;) {
    while (host::away) m_readloc();
    while (kbhit()) getch();
    while (!host::away && !kbhit() && m_keyprs(0) == 0) {
    }
    if (!host::away) break;
  }
  if (kbhit() && getch() == 0) getch();  // an extended key's second code too
  while (m_keyprs(0) != 0) {
  }
}

void Pause_while_away(int16_t mode) {
  struct linesettingstype line_was;
  struct fillsettingstype fill_was;
  struct textsettingstype text_was;
  int colour_was = getcolor();
  int16_t shown_was = Dump_shown_screen;
  int16_t x_was = mse_xin, y_was = mse_yin;
  int16_t waiting_was = Puzzle_waiting;  // no board under the cover to aim at

  if (imagesize(0, 0, 639, 349) > sizeof Pausestore) return;
  getlinesettings(&line_was);
  getfillsettings(&fill_was);
  gettextsettings(&text_was);
  getimage(0, 0, 639, 349, Pausestore);

  Draw_cover();
  Dump_paused = 1;
  Dump_shown_screen = SHOWN_PAUSE;
  Puzzle_waiting = 0;
  Wait_for_return();
  putimage(0, 0, Pausestore, 0);
  Dump_paused = 0;
  Dump_shown_screen = shown_was;
  Puzzle_waiting = waiting_was;

  setlinestyle(line_was.linestyle, line_was.upattern, line_was.thickness);
  setfillstyle(fill_was.pattern, fill_was.color);
  settextstyle(text_was.font, text_was.direction, text_was.charsize);
  settextjustify(text_was.horiz, text_was.vert);
  setcolor(colour_was);
  // A press right after a wait's pause is judged where the pointer is now.
  // A button held when the window went (let go then) is still being handled,
  // and it and the buttons tested after it go by where it was pressed: the
  // closing click must not become a click on what lies under the cover.
  if (mode == 2) {
    mse_xin = x_was;
    mse_yin = y_was;
  } else {
    m_readloc();
  }
}

}  // namespace qv
