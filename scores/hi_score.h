// The best-times table and its file "QV1.SAV".
#pragma once
#include <cstdint>

namespace qv {

constexpr int16_t NO_TIME = 9999;
constexpr int SCORE_ROWS = 10;  // eight shown and ranked, two carried along
constexpr int RANKED_ROWS = 8;
constexpr int SAVE_FILE_SIZE = 428;
inline constexpr char SAVE_FILE_NAME[] = "QV1.SAV";

struct Score_row {
  char best_name[3][12];  // Dari 8, Dizu 9, Vuzo 10
  int16_t best_time[3];   // minutes x 100 + seconds
};
static_assert(sizeof(Score_row) == 42, "a row is 42 bytes in memory and on disk");

extern Score_row hi_score[SCORE_ROWS];

int16_t Load(void);         // 0 loaded, 1 not; start-up's: no unsaved times yet
void Default_scores(void);  // rows 0 to 7 empty: no name, NO_TIME
int16_t Save(void);         // the table as it stands: 0 saved, 1 not

// Ranks a time into a column of a table (the name too, unless nullptr);
// the place 0..7, or RANKED_ROWS when it does not rank.
int16_t Rank_into(Score_row* table, int16_t column, int16_t time, const char* name);

// Times ranked in this run (into hi_score too) and not yet in the file.
// Save_ranked reads the file as it now is (another game may have saved
// meanwhile), ranks these into it, writes it and shows it; a missing or
// broken file is replaced by hi_score as it stands, which holds them. 0
// saved, 1 not (they are kept for the next save). Reload_scores only reads
// the file in the same way.
extern Score_row Unsaved_score[RANKED_ROWS];
void Note_unsaved(int16_t column, int16_t time, const char* name);
void Clear_unsaved(void);
int16_t Save_ranked(void);
void Reload_scores(void);

// The times still unsaved (refused by an earlier save), tried once more as
// the game ends: at the farewell, or closing (the window closed, a signal),
// when the wait for other games' saves is short and pauses nothing. 0 when
// none is left unsaved.
int16_t Save_unsaved_times(bool closing);

// Each puzzle's column of the table.
constexpr int16_t COLUMN_DARI8 = 0;
constexpr int16_t COLUMN_DIZU9 = 1;
constexpr int16_t COLUMN_VUZO10 = 2;

// What Save_score did with a finishing time.
constexpr int16_t SCORE_NOT_RANKED = 0;        // not among the eight: nothing shown
constexpr int16_t SCORE_RANKED = 1;            // ranked, named and saved
constexpr int16_t SCORE_RANKED_NOT_SAVED = 2;  // ranked and named, the file refused it

// Ranks a finishing time (minutes x 100 + seconds) in a puzzle's column
// (0 Dari 8, 1 Dizu 9, 2 Vuzo 10), asks for the name when it ranks, saves.
int16_t Save_score(int16_t column, int16_t time);

// A puzzle solved: from its "CORRECT !!" until Save_score takes the time, a
// close of the program ranks and saves it under the player's login name.
void Hold_finishing_time(int16_t column, int16_t time);

}  // namespace qv
