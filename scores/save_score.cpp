// Ranking a solved puzzle's time among its eight best, and the screen where
// the solver types a name for the new place.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <pwd.h>
#include <unistd.h>

#include "platform/host/services.h"
#include "scores/hi_score.h"
#include "scores/name_entry.h"
#include "scores/replay_keep.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"
#include "toolkit/puzzles.h"
#include "toolkit/shown.h"

namespace qv {

// "2cd" as the DOS program spelled it (DEPARTURES.md, Kept from the DOS program).
constexpr const char* PLACE_NAME[RANKED_ROWS] = {"1st", "2cd", "3rd", "4th", "5th", "6th", "7th", "8th"};

constexpr int16_t NAME_LENGTH = 10;

// The entry in progress, kept where the close hook and the dump can reach it.
int16_t Entry_phase = ENTRY_OFF;
int16_t Entry_column, Entry_place, Entry_length;
char Entry_name[12];
static int16_t Entry_time;

static void Store_entry(void) {
  char* field = hi_score[Entry_place].best_name[Entry_column];
  std::memcpy(field, Entry_name, (size_t)Entry_length);
  field[Entry_length] = '\0';
}

// The name typed so far, ended.
static const char* Entry_name_text(void) {
  Entry_name[Entry_length] = '\0';
  return Entry_name;
}

// A solved puzzle's time on its way to the name entry (column -1: none),
// and whether the entry's name and time are with the unsaved times yet.
static int16_t Held_column = -1, Held_time;
static bool Entry_noted = false;

// The player's login name from the password database, cut to the ten
// characters the entry takes, of those it takes (the space to 'z').
static void Login_name(char* name) {
  int16_t e = 0;
  const passwd* pw = getpwuid(getuid());
  for (const char* c = pw && pw->pw_name ? pw->pw_name : ""; *c && e < NAME_LENGTH; c++)
    if (*c >= 32 && *c <= 122) name[e++] = *c;
  name[e] = '\0';
}

// The program is being closed (the window, a signal, the display gone):
// the name typed so far goes in with the entry's time, a time solved but
// not yet at the entry goes in under the player's login name, and every
// time not yet in the file is saved.
// DEPARTURE: a close keeps every time ranked or solved, and saves (DEPARTURES.md, Name entry).
static void Keep_times_on_close(void) {
  int16_t kept_column = -1, kept_time = 0;
  char kept_name[NAME_LENGTH + 1] = "";
  if (Entry_phase == ENTRY_TYPING && !Entry_noted) {
    Store_entry();
    Note_unsaved(Entry_column, Entry_time, Entry_name_text());
    kept_column = Entry_column;
    kept_time = Entry_time;
    std::strcpy(kept_name, Entry_name_text());
  } else if (Held_column >= 0) {
    char name[NAME_LENGTH + 1];
    Login_name(name);
    Reload_scores();
    if (Rank_into(hi_score, Held_column, Held_time, name) < RANKED_ROWS) {
      Note_unsaved(Held_column, Held_time, name);
      kept_column = Held_column;
      kept_time = Held_time;
      std::strcpy(kept_name, name);
    }
  }
  if (kept_column >= 0) host::time_ranked(kept_column, kept_time, kept_name);
  if (Save_unsaved_times(true) == 0 && kept_column >= 0 &&
      Keep_replay(kept_column, Entry_place, kept_time, kept_name) != 0)
    std::fputs("quorvane: the replay of the time could not be kept\n", stderr);
}

void Hold_finishing_time(int16_t column, int16_t time) {
  Held_column = column >= 0 && column <= 2 && time >= 0 && time < NO_TIME ? column : -1;
  Held_time = time;
  host::set_close_hook(Keep_times_on_close);
}

// The name of the puzzle whose column of the table this is.
static const char* Column_puzzle_name(int16_t column) {
  int16_t p;

  for (p = 0; p < PUZZLE_COUNT; p++)
    if (PUZZLES[p].score_column == column) return PUZZLES[p].name;
  return "";
}

static void Draw_entry_screen(void) {
  char place[16];

  cleardevice();
  Dump_shown_screen = SHOWN_NAME_ENTRY;
  setcolor(15);
  settextjustify(1, 1);
  settextstyle(0, 0, 1);
  rectangle(265, 95, 375, 115);
  outtextxy(320, 80, "Please enter your name:");
  outtextxy(320, 130, Column_puzzle_name(Entry_column));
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
static void Tell_not_saved(int16_t phase, const char* line) {
  Entry_phase = phase;
  setcolor(15);
  outtextxy(320, 200, line);
  outtextxy(320, 300, "CLICK TO CONTINUE");
  rectangle(240, 290, 400, 310);
  Discard_keys();
  while (!kbhit() && m_keyprs(0) == 0) m_readloc();
  while (m_keyprs(0) != 0) m_readloc();
  setcolor(13);
}

int16_t Save_score(int16_t column, int16_t time) {
  int16_t result = SCORE_RANKED;

  Held_column = -1;
  if (column < 0 || column > 2) return SCORE_NOT_RANKED;
  // A clock reading of 9999 or more is no finishing time.
  if (time < 0 || time >= NO_TIME) return SCORE_NOT_RANKED;
  Hold_finishing_time(column, time);

  // DEPARTURE: ranked into the file as it now is (DEPARTURES.md, Two games, one file).
  // Another game may have saved since start-up.
  Reload_scores();
  Entry_column = column;
  Entry_time = time;
  Entry_place = Rank_into(hi_score, column, time, nullptr);
  Held_column = -1;
  if (Entry_place >= RANKED_ROWS) return SCORE_NOT_RANKED;

  Entry_length = 0;
  Entry_noted = false;
  Entry_phase = ENTRY_TYPING;
  Draw_entry_screen();
  Discard_keys();
  Read_name();
  Discard_keys();

  Store_entry();
  Note_unsaved(column, time, Entry_name_text());
  Entry_noted = true;
  host::time_ranked(column, time, Entry_name_text());
  if (Save_ranked() != 0) {
    Tell_not_saved(ENTRY_NOT_SAVED, "Your time could not be saved.");
    result = SCORE_RANKED_NOT_SAVED;
  } else if (Keep_replay(column, Entry_place, time, Entry_name_text()) != 0) {
    // DEPARTURE: a replay that cannot be kept is told; the time stays saved (DEPARTURES.md, Replays).
    Tell_not_saved(ENTRY_REPLAY_NOT_KEPT, "The replay of your time could not be kept.");
  }
  Entry_phase = ENTRY_OFF;
  return result;
}

}  // namespace qv
