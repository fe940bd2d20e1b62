// Dari 8's path analysis as it stood before the column sweep (commit 5646cc7),
// kept in the benchmark only, to be timed beside the search that replaced it.
#include "maze8/board.h"

namespace qv::today {

// ---- Quick stage ------------------------------------------------------------

// A greedy walk of 16 steps from start with back direction `back`: each
// step the cheaper of the two forward neighbours (a neighbour off the
// board reads as H_VALUE[0], 10000), ties to the second code. Returns 1
// when it reached the far column cheaper than MIN_SCORE. The walker is
// kept in locals and left in Cur_hex, Last_dir and SCORE at the end.
static int16_t Greedy_walk(int16_t start, int16_t r, int16_t back) {
  int16_t s, first, hex = start, dir = back, score = H_VALUE[start], b1, b2, n1, n2;

  PATH[0] = r;
  for (s = 1; s <= 16; s++) {
    // Straight on is the second choice when the walker arrived along the
    // edge's own heading, the first choice otherwise.
    first = dir == back ? 1 : 2;
    n1 = Step_from(hex, dir, first, &b1);
    n2 = Step_from(hex, dir, (int16_t)(first + 1), &b2);
    int16_t second = H_VALUE[n1] >= H_VALUE[n2];
    PATH[s] = (int16_t)(first + second);
    hex = second ? n2 : n1;
    dir = second ? b2 : b1;
    score = (int16_t)(score + H_VALUE[hex]);
    if (score >= MIN_SCORE) break;
  }
  Cur_hex = hex;
  Last_dir = dir;
  SCORE = score;
  return s > 16;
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

// A walker's state: its hex and its back direction. It only ever arrives
// up-right, down-right, up or down, so four back directions are enough
// (1 also at the start); state = hex x 4 + slot. The states of index 0
// stand for a failed step.
static constexpr int16_t STATES = (HEX_COUNT + 1) * 4;
static constexpr int16_t FAILED = 0;
static const int16_t Slot_back[4] = {1, 2, 5, 6};
static const int16_t Back_slot[7] = {-1, 0, 1, -1, -1, 2, 3};

static int16_t State(int16_t hex, int16_t back) { return (int16_t)(hex * 4 + Back_slot[back]); }

// Where each state's three codes lead under the odometer's rules (FAILED
// when the step fails) and the hex arrived on (0, read as 10000, then).
static int16_t Next_state[STATES][3];
static int16_t Next_hex[STATES][3];
// The states in an order in which every state comes after those it
// leads to: columns from 15 back to 0; within a column, heading up (back
// 5 after a step up, 6 after one up-right) from the top row down, heading
// down (back 2 after a step down, 1 after one down-right) from the bottom
// row up. Column 0 is only ever a start, entered from the left.
static int16_t Sweep[STATES];
static int16_t Sweep_length;
static int16_t Moves_ready;

// Cheapest remainder (the hexes after this state's) with no step limit,
// and the fewest steps a remainder of that cost takes, as one number:
// cost x 256 + steps, so that the least number is the cheapest remainder
// in the fewest steps (a remainder has fewer than 256 steps: at most 10 in
// each column).
static constexpr int32_t NO_KEY = (int32_t)NO_COMPLETION << 8;
static int32_t Rest_free[STATES];
// Cheapest remainder within k steps, for the rare start row that needs it.
static int32_t Rest[MAX_PATH_STEPS + 1][STATES];
static int16_t Rest_ready;
static int16_t Step_limited;  // the row being read off uses Rest

static void Prepare_moves(void) {
  int16_t i, j, k, n, nb, c, r;

  for (i = 1; i <= HEX_COUNT; i++)
    for (j = 0; j < 4; j++)
      for (k = 1; k <= 3; k++) {
        n = Step_from(i, Slot_back[j], k, &nb);
        // A leftward step out of column 0 would wrap by index to column 16
        // and arrive heading left; no walker stands on column 0 but at its
        // start, so such states never occur and their steps count as failed.
        if (n == 0 || Col[n] == 0 || Col[n] < Col[i] || Back_slot[nb] < 0) n = 0;
        Next_hex[i * 4 + j][k - 1] = n;
        Next_state[i * 4 + j][k - 1] = n == 0 ? FAILED : State(n, nb);
      }

  Sweep_length = 0;
  for (c = LAST_COL - 1; c >= 1; c--) {
    for (r = 0; r < HEX_ROWS; r++) {
      Sweep[Sweep_length++] = State((int16_t)(r * HEX_COLS + c + 1), 5);
      Sweep[Sweep_length++] = State((int16_t)(r * HEX_COLS + c + 1), 6);
    }
    for (r = HEX_ROWS - 1; r >= 0; r--) {
      Sweep[Sweep_length++] = State((int16_t)(r * HEX_COLS + c + 1), 2);
      Sweep[Sweep_length++] = State((int16_t)(r * HEX_COLS + c + 1), 1);
    }
  }
  for (r = 0; r < HEX_ROWS; r++) Sweep[Sweep_length++] = State((int16_t)(r * HEX_COLS + 1), PATH_LEFT_TO_RIGHT);
  Moves_ready = 1;
}

// The far column ends a path: nothing more to pay. A failed step never
// completes.
static void Set_ends(int32_t* rest, int32_t none) {
  int16_t r, j;

  for (j = 0; j < 4; j++) rest[FAILED + j] = none;
  for (r = 0; r < HEX_ROWS; r++)
    for (j = 0; j < 4; j++) rest[((r + 1) * HEX_COLS) * 4 + j] = 0;
}

static void Prepare_free(void) {
  int16_t k, code, st;
  int32_t best, key;

  Set_ends(Rest_free, NO_KEY);
  for (k = 0; k < Sweep_length; k++) {
    st = Sweep[k];
    best = NO_KEY;
    for (code = 0; code < 3; code++) {
      key = ((int32_t)H_VALUE[Next_hex[st][code]] << 8) + Rest_free[Next_state[st][code]] + 1;
      best = key < best ? key : best;
    }
    Rest_free[st] = best;
  }
}

static void Prepare_limited(void) {
  int16_t k, i, code, st;
  int32_t best, cost;

  for (st = 0; st < STATES; st++) Rest[0][st] = NO_COMPLETION;
  for (k = 0; k <= MAX_PATH_STEPS; k++) Set_ends(Rest[k], NO_COMPLETION);
  for (k = 1; k <= MAX_PATH_STEPS; k++)
    for (i = 0; i < Sweep_length; i++) {
      st = Sweep[i];
      best = NO_COMPLETION;
      for (code = 0; code < 3; code++) {
        cost = H_VALUE[Next_hex[st][code]] + Rest[k - 1][Next_state[st][code]];
        best = cost < best ? cost : best;
      }
      Rest[k][st] = best;
    }
  Rest_ready = 1;
}

// The cheapest remainder from state st when at most steps_left steps are
// left.
static int16_t Cheapest_after(int16_t st, int16_t steps_left) {
  if (Step_limited) return (int16_t)Rest[steps_left][st];
  // Without the limit a remainder of the least cost is the only kind that
  // can still make the row's least cost.
  return (Rest_free[st] & 255) <= steps_left ? (int16_t)(Rest_free[st] >> 8) : NO_COMPLETION;
}

static void Search_start_row(int16_t r) {
  int16_t start = (int16_t)(r * HEX_COLS + 1), st = State(start, PATH_LEFT_TO_RIGHT), rest;

  Step_limited = (Rest_free[st] & 255) > MAX_PATH_STEPS;
  if (Step_limited) {
    if (!Rest_ready) Prepare_limited();
    rest = (int16_t)Rest[MAX_PATH_STEPS][st];
  } else {
    rest = (int16_t)(Rest_free[st] >> 8);
  }
  if (rest >= NO_COMPLETION) return;
  int16_t target = (int16_t)(H_VALUE[start] + rest);
  if (target >= MIN_SCORE) return;  // only a strictly cheaper path is kept

  int16_t cost = H_VALUE[start], s, code, hex = start;
  PATH[0] = r;
  for (s = 1; s <= MAX_PATH_STEPS; s++) {
    // A path of cost target goes on from here, so one of the codes carries
    // it; the first that does is the odometer's.
    for (code = 0; code < 3; code++) {
      hex = Next_hex[st][code];
      if (hex == 0) continue;
      int16_t after = Cheapest_after(Next_state[st][code], (int16_t)(MAX_PATH_STEPS - s));
      if (after < NO_COMPLETION && cost + H_VALUE[hex] + after == target) break;
    }
    if (code == 3) return;  // cannot happen while the tables are right
    PATH[s] = (int16_t)(code + 1);
    st = Next_state[st][code];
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
  H_VALUE[0] = OFF_BOARD_VALUE;
  Prepare_free();
  Rest_ready = 0;
  for (r = 0; r < HEX_ROWS; r++) {
    Search_start_row(r);
    // The eleventh row is searched under a full bar reading % 100.
    if (r + 1 < HEX_ROWS && row_done) row_done((int16_t)(r + 1));
  }
}

}  // namespace qv::today
