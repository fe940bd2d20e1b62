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

int16_t Load(void);         // 0 loaded, 1 not
void Default_scores(void);  // rows 0 to 7 empty: no name, NO_TIME
int16_t Save(void);         // 0 saved, 1 not
void Save_score(void);      // rank the clock for Game, name entry, Save

}  // namespace qv
