// The cheapest path across a Dari 8 board: the quick stage of obvious
// candidates, then an exact search that finds what the exhaustive odometer
// finds, ties included, from a table of cheapest completions.
#include "maze8/board.h"

namespace qv {

// ---- Quick stage ------------------------------------------------------------

static int16_t Value_at(int16_t index) { return H_VALUE[index]; }  // 0 reads 10000

// A greedy walk of 16 steps from start with back direction `back`: each
// step the cheaper of the two forward neighbours, ties to the second code.
// Returns 1 when it reached the far column cheaper than MIN_SCORE.
static int16_t Greedy_walk(int16_t start, int16_t r, int16_t back) {
  int16_t s, first, second, b1, b2;

  Cur_hex = start;
  SCORE = H_VALUE[Cur_hex];
  PATH[0] = r;
  Last_dir = back;
  for (s = 1; s <= 16; s++) {
    // Straight on is the second choice when the walker arrived along the
    // edge's own heading, the first choice otherwise.
    first = Last_dir == back ? 1 : 2;
    second = (int16_t)(first + 1);
    int16_t a = Value_at(Step_from(Cur_hex, Last_dir, first, &b1));
    int16_t b = Value_at(Step_from(Cur_hex, Last_dir, second, &b2));
    PATH[s] = a < b ? first : second;
    Get_next(PATH[s]);
    SCORE = (int16_t)(SCORE + H_VALUE[Cur_hex]);
    if (SCORE >= MIN_SCORE) return 0;
  }
  return 1;
}

void Check_short_paths(void) {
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

  for (r = 0; r < HEX_ROWS; r++)
    if (Greedy_walk((int16_t)(r * HEX_COLS + 1), r, PATH_LEFT_TO_RIGHT) && SCORE < MIN_SCORE) {
      for (i = 0; i <= 16; i++) MIN_PATH[i] = PATH[i];
      MIN_SCORE = SCORE;
    }

  for (r = 0; r < HEX_ROWS; r++)
    if (Greedy_walk((int16_t)((r + 1) * HEX_COLS), r, PATH_RIGHT_TO_LEFT) && SCORE < MIN_SCORE) {
      MIN_PATH_DIR = PATH_RIGHT_TO_LEFT;
      for (i = 0; i <= 16; i++) MIN_PATH[i] = PATH[i];
      MIN_SCORE = SCORE;
    }
}

// ---- Exhaustive stage -------------------------------------------------------
//
// The odometer walks left-to-right paths in a fixed order (start rows 0 to
// 10; codes 1 before 2 before 3, position by position) and keeps a path
// only when it is strictly cheaper than the best so far. What it keeps in
// the end is therefore the first path in that order among the cheapest ones
// of at most 29 steps, unless the quick stage already had that cost. Its
// moves: never into column 0, never to a lower column, the far column ends
// the path.
//
// So each start row needs its cheapest cost, and then the first path of
// that cost, read off step by step: the first code whose hex and cheapest
// remainder still add up to it. The cheapest remainder from every hex and
// back direction is worked out once per board. Without the step limit the
// moves form no cycle (vertical moves go on only the way they started), so
// one sweep from column 15 back to column 0 does it, keeping with each
// remainder the fewest steps it can be done in. Only a start row whose
// cheapest path needs more than 29 steps takes the slow way: remainders
// for every number of steps left.

static constexpr int16_t NO_COMPLETION = 30000;

// The hex each (hex, back direction, code) leads to under the odometer's
// rules, 0 when the step fails; and the back direction after it.
static int16_t Move_to[HEX_COUNT + 1][7][4];
static int16_t Move_back[HEX_COUNT + 1][7][4];
static int16_t Moves_ready;

// Cheapest remainder (the hexes after this one) with no step limit, and
// the fewest steps a remainder of that cost takes.
static int16_t Rest_free[HEX_COUNT + 1][7];
static int16_t Steps_free[HEX_COUNT + 1][7];
// Cheapest remainder within k steps, for the rare start row that needs it.
static int16_t Rest[MAX_PATH_STEPS + 1][HEX_COUNT + 1][7];
static int16_t Rest_ready;
static int16_t Step_limited;   // the row being read off uses Rest

static void Prepare_moves(void) {
  int16_t i, b, k, n, nb;

  for (i = 1; i <= HEX_COUNT; i++)
    for (b = 1; b <= 6; b++)
      for (k = 1; k <= 3; k++) {
        n = Step_from(i, b, k, &nb);
        if (n == 0 || Col[n] == 0 || Col[n] < Col[i]) n = 0;
        Move_to[i][b][k] = n;
        Move_back[i][b][k] = nb;
      }
  Moves_ready = 1;
}

static void Free_state(int16_t i, int16_t b) {
  int16_t code, n, nb, cost, steps, best = NO_COMPLETION, fewest = 0;

  for (code = 1; code <= 3; code++) {
    n = Move_to[i][b][code];
    if (n == 0) continue;
    nb = Move_back[i][b][code];
    if (Col[n] == LAST_COL) {
      cost = H_VALUE[n];
      steps = 1;
    } else if (Rest_free[n][nb] < NO_COMPLETION) {
      cost = (int16_t)(H_VALUE[n] + Rest_free[n][nb]);
      steps = (int16_t)(1 + Steps_free[n][nb]);
    } else {
      continue;
    }
    if (cost < best || (cost == best && steps < fewest)) {
      best = cost;
      fewest = steps;
    }
  }
  Rest_free[i][b] = best;
  Steps_free[i][b] = fewest;
}

static void Prepare_free(void) {
  int16_t c, r, i;

  for (c = LAST_COL - 1; c >= 1; c--) {
    // Heading up (back 5 after a step up, 6 after one up-right) the next
    // vertical step is to the row above; heading down (back 2 after a step
    // down, 1 after one down-right) to the row below.
    for (r = 0; r < HEX_ROWS; r++) {
      i = (int16_t)(r * HEX_COLS + c + 1);
      Free_state(i, 5);
      Free_state(i, 6);
    }
    for (r = HEX_ROWS - 1; r >= 0; r--) {
      i = (int16_t)(r * HEX_COLS + c + 1);
      Free_state(i, 2);
      Free_state(i, 1);
    }
  }
  // Column 0 is only ever a start, entered from the left.
  for (r = 0; r < HEX_ROWS; r++) Free_state((int16_t)(r * HEX_COLS + 1), PATH_LEFT_TO_RIGHT);
}

// A walker only ever arrives up-right, down-right, up or down, so these are
// the only back directions it can have (1 also at the start).
static const int16_t Live_back[4] = {1, 2, 5, 6};

static void Prepare_limited(void) {
  int16_t k, i, j, b, code, n, best, cost;

  for (i = 0; i <= HEX_COUNT; i++)
    for (b = 0; b <= 6; b++) Rest[0][i][b] = NO_COMPLETION;
  for (k = 1; k <= MAX_PATH_STEPS; k++)
    for (i = 1; i <= HEX_COUNT; i++)
      for (j = 0; j < 4; j++) {
        b = Live_back[j];
        best = NO_COMPLETION;
        for (code = 1; code <= 3; code++) {
          n = Move_to[i][b][code];
          if (n == 0) continue;
          if (Col[n] == LAST_COL)
            cost = H_VALUE[n];
          else if (Rest[k - 1][n][Move_back[i][b][code]] < NO_COMPLETION)
            cost = (int16_t)(H_VALUE[n] + Rest[k - 1][n][Move_back[i][b][code]]);
          else
            continue;
          if (cost < best) best = cost;
        }
        Rest[k][i][b] = best;
      }
  Rest_ready = 1;
}

// The cheapest remainder after arriving on n with back direction nb when
// at most steps_left steps are left.
static int16_t Cheapest_after(int16_t n, int16_t nb, int16_t steps_left) {
  if (Col[n] == LAST_COL) return 0;
  if (Step_limited) return Rest[steps_left][n][nb];
  // Without the limit a remainder of the least cost is the only kind that
  // can still make the row's least cost.
  return Steps_free[n][nb] <= steps_left ? Rest_free[n][nb] : NO_COMPLETION;
}

static void Search_start_row(int16_t r) {
  int16_t start = (int16_t)(r * HEX_COLS + 1), rest;

  Step_limited = Steps_free[start][PATH_LEFT_TO_RIGHT] > MAX_PATH_STEPS;
  if (Step_limited) {
    if (!Rest_ready) Prepare_limited();
    rest = Rest[MAX_PATH_STEPS][start][PATH_LEFT_TO_RIGHT];
  } else {
    rest = Rest_free[start][PATH_LEFT_TO_RIGHT];
  }
  if (rest >= NO_COMPLETION) return;
  int16_t target = (int16_t)(H_VALUE[start] + rest);
  if (target >= MIN_SCORE) return;  // only a strictly cheaper path is kept

  int16_t hex = start, back = PATH_LEFT_TO_RIGHT, cost = H_VALUE[start], s, code, n = 0;
  PATH[0] = r;
  for (s = 1; s <= MAX_PATH_STEPS; s++) {
    // A path of cost target goes on from here, so one of the codes carries
    // it; the first that does is the odometer's.
    for (code = 1; code <= 3; code++) {
      n = Move_to[hex][back][code];
      if (n == 0) continue;
      int16_t after = Cheapest_after(n, Move_back[hex][back][code], (int16_t)(MAX_PATH_STEPS - s));
      if (after < NO_COMPLETION && cost + H_VALUE[n] + after == target) break;
    }
    if (code > 3) return;  // cannot happen while the tables are right
    PATH[s] = code;
    back = Move_back[hex][back][code];
    hex = n;
    cost = (int16_t)(cost + H_VALUE[hex]);
    if (Col[hex] == LAST_COL) break;
  }
  for (int16_t i = 0; i <= s; i++) MIN_PATH[i] = PATH[i];
  MIN_SCORE = cost;
  MIN_PATH_DIR = PATH_LEFT_TO_RIGHT;
}

void Exhaustive_paths(void (*row_done)(int16_t rows_done)) {
  int16_t r;

  // The moves depend only on the columns, which never change.
  if (!Moves_ready) Prepare_moves();
  Prepare_free();
  Rest_ready = 0;
  for (r = 0; r < HEX_ROWS; r++) {
    Search_start_row(r);
    // The eleventh row is searched under a full bar reading % 100.
    if (r + 1 < HEX_ROWS && row_done) row_done((int16_t)(r + 1));
  }
}

}  // namespace qv
