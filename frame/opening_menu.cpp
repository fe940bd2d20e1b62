// The opening menu: title, the best-times board of all three puzzles and five
// buttons; the main loop that runs until Quit.
#include <cstring>

#include "frame/frame.h"
#include "frame/menu_keys.h"
#include "frame/version.h"
#include "help/help.h"
#include "platform/host/services.h"
#include "scores/hi_score.h"
#include "toolkit/buttons.h"
#include "toolkit/clock.h"
#include "toolkit/game.h"
#include "toolkit/key_cursor.h"
#include "toolkit/keys.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"
#include "toolkit/puzzles.h"
#include "toolkit/shown.h"
#include "toolkit/wait.h"

namespace qv {

// Left edge of each puzzle's names, in the table's order; the times' parts
// sit at fixed offsets.
constexpr int16_t COLUMN_X[PUZZLE_COUNT] = {90, 250, 410};

// One best time as m:ss, built from four right-justified parts so that the
// colon and the seconds stay in place whatever the minutes' width.
static void Draw_time(int16_t left, int16_t y, int16_t t) {
  int16_t m, s;
  int16_t right = (int16_t)(left + 116);  // minutes' right edge
  char text[8];

  // An empty place reads 0:00 (DEPARTURES.md, Kept from the DOS program).
  if (t >= NO_TIME) {
    m = 0;
    s = 0;
  } else {
    m = (int16_t)(t / 100);
    s = (int16_t)(t - 100 * (t / 100));
  }
  outtextxy(right, y, itoa(m, text, 10));
  outtextxy(right + 24, y, itoa(s, text, 10));
  outtextxy(right + 8, y, ":");
  if (s < 10) outtextxy(right + 16, y, "0");
}

static void Draw_menu(void) {
  int16_t i, p;
  char name[13];

  settextstyle(1, 0, 6);
  setcolor(14);
  settextjustify(1, 1);
  outtextxy(320, 30, "Quorvane");
  settextstyle(1, 0, 4);
  outtextxy(320, 75, "Three Timed Puzzles");

  rectangle(80, 155, 560, 280);
  line(240, 155, 240, 280);
  line(400, 155, 400, 280);

  settextstyle(0, 0, 1);
  settextjustify(0, 0);
  setcolor(7);
  outtextxy(50, 320, VERSION_LINE);
  outtextxy(50, 338, "Quorvane developers - free to share");

  // A name field read from a file need not end in a NUL: show its 12 bytes.
  setcolor(11);
  for (i = 0; i < RANKED_ROWS; i++)
    for (p = 0; p < PUZZLE_COUNT; p++) {
      std::memcpy(name, hi_score[i].best_name[PUZZLES[p].score_column], 12);
      name[12] = '\0';
      outtextxy(COLUMN_X[p], 170 + 15 * i, name);
    }

  settextjustify(2, 0);
  for (i = 0; i < RANKED_ROWS; i++)
    for (p = 0; p < PUZZLE_COUNT; p++)
      Draw_time(COLUMN_X[p], (int16_t)(170 + 15 * i), hi_score[i].best_time[PUZZLES[p].score_column]);

  Make_Button(BTN_INSTRUCTIONS);
  Make_Button(BTN_MENU_QUIT);
  for (p = 0; p < PUZZLE_COUNT; p++) Make_Button(PUZZLES[p].menu_button);
  Game = GAME_MENU;
  Dump_shown_screen = SHOWN_NONE;
  Menu_keys_start();
}

// The menu stands fresh, as a replay's own menu can be brought to stand: a
// kept replay of the next game may begin here, with the puzzle clock's last
// second and the keys' focus as they are.
// DEPARTURE: every game is recorded, its replay kept with a ranked time (DEPARTURES.md, Replays).
static void Replay_may_begin(void) { host::replay_may_begin(Current_time, Menu_focus_place()); }

void Opening_menu(void) {
  int16_t hit, p, played, key;

  // The first drawing goes over whatever the splash left.
  Draw_menu();
  Replay_may_begin();

  for (;;) {
    key = Wait_press_or_key(WAIT_NO_CLOCK);
    // A key that only moves the focus leaves the pointer where it is.
    // DEPARTURE: keys play the game too (DEPARTURES.md, Keyboard play).
    if (key != 0 && !Menu_key(key)) continue;

    // Tested in the order of their numbers, 21 to 25.
    hit = Check_button(BTN_INSTRUCTIONS);
    if (hit == 0) hit = Check_button(BTN_MENU_QUIT);
    for (p = 0; p < PUZZLE_COUNT && hit == 0; p++) hit = Check_button(PUZZLES[p].menu_button);
    if (hit != 0)
      while (m_keyprs(0) != 0) m_readloc();

    if (hit == BTN_MENU_QUIT) {
      Cursor_screen(nullptr);  // the farewell has no focus
      return;
    }
    // The pages put back what they covered; no button: the pointer is put
    // back, nothing else.
    if (hit == BTN_INSTRUCTIONS) Help(HELP_GENERAL);
    played = 0;
    for (p = 0; p < PUZZLE_COUNT; p++)
      if (hit == PUZZLES[p].menu_button) {
        PUZZLES[p].play();
        played = 1;
      }

    m_setloc(320, 175);
    if (played) {
      // A puzzle has ended: show the board again with any new time on it.
      // Keys still coming from the puzzle's last moments (a key held down)
      // are not the menu's.
      if (Keys_in_play())
        while (kbhit()) getkey();
      cleardevice();
      Draw_menu();
      Replay_may_begin();
    }
  }
}

}  // namespace qv
