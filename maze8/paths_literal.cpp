// Both stages of the path analysis candidate by candidate, as the DOS
// program walks them. The quick stage walks every candidate until it costs
// as much as the best; the exhaustive stage is the odometer: every
// candidate is a start row and a string of move codes, walked from its
// start hex each time and cut off at the first step that can no longer
// beat the best. Far too slow to build boards with, the odometer is the
// reference the fast search must match.
#include "maze8/board.h"

namespace qv {

// The greedy walk from the start hex of row r at one edge (back direction
// `back`: 1 from the left, 4 from the right): each step the cheaper of the
// two neighbours ahead, looked up without moving, a tie to the second code.
// Kept when it reaches the far edge cheaper than the best.
static void Greedy_walk(int16_t r, int16_t back) {
  int16_t s, i, first, b, n1, n2;

  Cur_hex = back == PATH_LEFT_TO_RIGHT ? (int16_t)(r * HEX_COLS + 1) : (int16_t)((r + 1) * HEX_COLS);
  SCORE = H_VALUE[Cur_hex];
  PATH[0] = r;
  Last_dir = back;
  for (s = 1; s <= 16; s++) {
    // Along the edge's own heading (or at the start) codes 1 and 2,
    // otherwise 2 and 3.
    first = Last_dir == back ? 1 : 2;
    n1 = Step_from(Cur_hex, Last_dir, first, &b);
    n2 = Step_from(Cur_hex, Last_dir, (int16_t)(first + 1), &b);
    PATH[s] = H_VALUE[n1] < H_VALUE[n2] ? first : (int16_t)(first + 1);
    Get_next(PATH[s]);
    SCORE = (int16_t)(SCORE + H_VALUE[Cur_hex]);
    if (SCORE >= MIN_SCORE) return;
  }
  MIN_PATH_DIR = back;
  for (i = 0; i <= 16; i++) MIN_PATH[i] = PATH[i];
  MIN_SCORE = SCORE;
}

void Walk_short_paths(void) {
  int16_t r, c, i, sum;

  MIN_SCORE = OFF_BOARD_VALUE;
  H_VALUE[0] = OFF_BOARD_VALUE;
  MIN_PATH_DIR = PATH_LEFT_TO_RIGHT;
  for (r = 0; r < HEX_ROWS; r++) {
    sum = 0;
    for (c = 0; c < HEX_COLS; c++) sum = (int16_t)(sum + H_VALUE[r * HEX_COLS + c + 1]);
    if (sum < MIN_SCORE) {
      MIN_SCORE = sum;
      MIN_PATH[0] = r;
    }
  }
  for (i = 1; i <= 18; i++) MIN_PATH[i] = (i & 1) ? 1 : 3;  // along a row from column 0
  for (r = 0; r < HEX_ROWS; r++) Greedy_walk(r, PATH_LEFT_TO_RIGHT);
  for (r = 0; r < HEX_ROWS; r++) Greedy_walk(r, PATH_RIGHT_TO_LEFT);
}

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
