// The exhaustive stage as the odometer does it: every candidate is a start
// row and a string of move codes, walked from its start hex each time and
// cut off at the first step that can no longer beat the best. Far too slow
// to build boards with; it is the reference the fast search must match.
#include "maze8/board.h"

namespace qv {

void Odometer_all_paths(void (*row_done)(int16_t rows_done)) {
  int16_t bound[HEX_COLS + 1];
  int16_t k, r, s, i, least, left;

  // bound[k]: the least a path still pays for columns k to 16.
  bound[HEX_COLS] = 0;
  for (k = LAST_COL; k >= 1; k--) {
    least = H_VALUE[k + 1];
    for (r = 1; r < HEX_ROWS; r++)
      if (H_VALUE[r * HEX_COLS + k + 1] < least) least = H_VALUE[r * HEX_COLS + k + 1];
    bound[k] = (int16_t)(bound[k + 1] + least);
  }

  PATH[0] = 0;
  for (i = 1; i < PATH_TABLE; i++) PATH[i] = 1;

  while (PATH[0] < HEX_ROWS) {
    // Walk the current candidate from its start hex.
    Cur_hex = (int16_t)(PATH[0] * HEX_COLS + 1);
    Last_dir = PATH_LEFT_TO_RIGHT;
    SCORE = H_VALUE[Cur_hex];
    for (s = 1;; s++) {
      if (s == MAX_PATH_STEPS + 1) {
        s = MAX_PATH_STEPS;  // too long: the walk ends at its 29th step
        break;
      }
      left = Col[Cur_hex];
      Get_next(PATH[s]);
      if (Cur_hex < 1 || Cur_hex > HEX_COUNT || Col[Cur_hex] == 0 || Col[Cur_hex] < left) break;
      SCORE = (int16_t)(SCORE + H_VALUE[Cur_hex]);
      if (SCORE + bound[Col[Cur_hex] + 1] >= MIN_SCORE) break;
      if (Col[Cur_hex] == LAST_COL) {
        for (i = 0; i <= s; i++) MIN_PATH[i] = PATH[i];
        MIN_SCORE = SCORE;
        MIN_PATH_DIR = PATH_LEFT_TO_RIGHT;
        break;
      }
    }

    // Advance the odometer from the step the walk ended at.
    PATH[s]++;
    while (s > 0 && PATH[s] > 3) {
      s--;
      PATH[s]++;
    }
    for (i = (int16_t)(s + 1); i <= MAX_PATH_STEPS; i++) PATH[i] = 1;
    if (s == 0 && PATH[0] <= 10 && row_done) row_done(PATH[0]);
  }
}

}  // namespace qv
