// Ranking a solved puzzle's time among its eight best, and the screen where
// the solver types a name for the new place.
#include <cstdint>
#include <cstring>

#include "platform/host/services.h"
#include "scores/hi_score.h"
#include "scores/name_entry.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"
#include "toolkit/shown.h"

namespace qv {

constexpr const char* PUZZLE_NAME[3] = {"Dari 8", "Dizu 9", "Vuzo 10"};
constexpr const char* PLACE_NAME[RANKED_ROWS] = {"1st", "2cd", "3rd", "4th", "5th", "6th", "7th", "8th"};

constexpr int16_t NAME_LENGTH = 10;

// The entry in progress, kept where the close hook and the dump can reach it.
int16_t Entry_phase = ENTRY_OFF;
int16_t Entry_column, Entry_place, Entry_length;
char Entry_name[12];

static void Store_entry(void) {
  char* field = hi_score[Entry_place].best_name[Entry_column];
  std::memcpy(field, Entry_name, (size_t)Entry_length);
  field[Entry_length] = '\0';
}

// The window closed while the name was being typed: keep what was typed,
// so that the ranked time goes into the file all the same.
// DEPARTURE: a close during the name entry keeps the name and saves (DEPARTURES.md, Name entry).
static void Keep_entry_on_close(void) {
  Store_entry();
  Save();
}

// Walks the column up from the 8th place, moving each slower entry one row
// down; returns the new place, or RANKED_ROWS when the time does not rank.
static int16_t Rank_time(int16_t column, int16_t t) {
  int16_t r;
  for (r = RANKED_ROWS - 1; r >= 0; r--) {
    if (hi_score[r].best_time[column] <= t) break;
    if (r > 0) {
      hi_score[r].best_time[column] = hi_score[r - 1].best_time[column];
      std::memcpy(hi_score[r].best_name[column], hi_score[r - 1].best_name[column], 12);
    }
  }
  return (int16_t)(r + 1);
}

static void Draw_entry_screen(void) {
  char place[16];

  cleardevice();
  Shown_screen = SHOWN_NAME_ENTRY;
  setcolor(15);
  settextjustify(1, 1);
  settextstyle(0, 0, 1);
  rectangle(265, 95, 375, 115);
  outtextxy(320, 80, "Please enter your name:");
  outtextxy(320, 130, PUZZLE_NAME[Entry_column]);
  std::strcpy(place, PLACE_NAME[Entry_place]);
  std::strcat(place, " Place");
  outtextxy(320, 145, place);
}

static void Discard_keys(void) {
  while (kbhit()) getkey();
}

static void Draw_entry_char(int16_t e) {
  char one[2] = {Entry_name[e], '\0'};
  outtextxy(280 + 9 * e, 105, one);
}

static void Read_name(void) {
  int16_t k;

  Entry_length = 0;
  for (;;) {
    setcolor(13);
    k = getkey();
    if (k == 13 || k == 27 || Entry_length >= NAME_LENGTH) break;
    if (k >= 32 && k <= 122) {
      Entry_name[Entry_length] = (char)k;
      Draw_entry_char(Entry_length);
      Entry_length++;
    } else if (Entry_length > 0) {
      // Every other key steps back, erasing the last character.
      Entry_length--;
      setcolor(0);
      Draw_entry_char(Entry_length);
    }
  }
}

// The file could not be written (a read-only file or folder, a full disk):
// the time stays on the board for this run, and the player hears of it
// before the game goes on. Ends on a key (left unread) or a click, after
// its release, so the press cannot run on into the caller's next wait.
// DEPARTURE: a time that cannot be saved is told (DEPARTURES.md, Best-times file).
static void Tell_time_not_saved(void) {
  Entry_phase = ENTRY_NOT_SAVED;
  setcolor(15);
  outtextxy(320, 200, "Your time could not be saved.");
  outtextxy(320, 300, "CLICK TO CONTINUE");
  rectangle(240, 290, 400, 310);
  Discard_keys();
  while (!kbhit() && m_keyprs(0) == 0) m_readloc();
  while (m_keyprs(0) != 0) m_readloc();
  setcolor(13);
}

void Save_score(void) {
  int32_t reading;
  int16_t t;

  if (Game < GAME_DARI8 || Game > GAME_VUZO10) return;

  // Taken in 32 bits: a clock reading of 9999 or more is no finishing time,
  // whatever it would wrap to in 16.
  reading = (int32_t)Bonus_time_min * 100 + Bonus_time_sec;
  if (reading < 0 || reading >= NO_TIME) return;
  t = (int16_t)reading;

  Entry_column = (int16_t)(Game - GAME_DARI8);
  Entry_place = Rank_time(Entry_column, t);
  if (Entry_place >= RANKED_ROWS) return;
  hi_score[Entry_place].best_time[Entry_column] = t;

  Entry_length = 0;
  Entry_phase = ENTRY_TYPING;
  host::set_close_hook(Keep_entry_on_close);
  Draw_entry_screen();
  Discard_keys();
  Read_name();
  Discard_keys();
  host::set_close_hook(nullptr);

  Store_entry();
  if (Save() != 0) Tell_time_not_saved();
  Entry_phase = ENTRY_OFF;
}

}  // namespace qv
