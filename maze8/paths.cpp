// The cheapest path across a Dari 8 board. One sweep over the columns gives
// the cheapest cost from every start row; the quick stage then tries its
// obvious candidates against that cost, and the exhaustive stage reads off
// what the odometer would have kept, ties included.
#include <bit>

#include "maze8/board.h"

namespace qv {

// ---- The cheapest remainders ------------------------------------------------
//
// The odometer walks left-to-right paths in a fixed order (start rows 0 to
// 10; codes 1 before 2 before 3, position by position) and keeps a path
// only when it is strictly cheaper than the best so far. What it keeps in
// the end is therefore the first path in that order among the cheapest ones
// of at most 29 steps, unless the quick stage already had that cost. Its
// moves: never into column 0, never to a lower column, the far column ends
// the path.
//
// A walker arrives on a hex heading one of four ways: up-right or
// down-right from the column before, up or down within the column (it goes
// on vertically only the way it started), so without the step limit the
// moves form no cycle and one sweep over the columns from 15 back to 0
// gives the cheapest remainder from every hex and heading, and so the
// cheapest cost from every start row.

static constexpr int16_t NO_COMPLETION = 30000;
// No remainder, in the sweep: above every real cost (at most 8 a hex), and
// two of them with a value still fit in 16 bits. It is also the value of a
// hex off the board.
static constexpr int16_t NO_REST = OFF_BOARD_VALUE;
static constexpr int16_t MARGIN_ROWS = HEX_ROWS + 2;

// The four headings a walker arrives with, by its back direction.
enum Heading : int16_t { AFTER_DOWN_RIGHT, AFTER_DOWN, AFTER_UP, AFTER_UP_RIGHT, HEADINGS };  // back 1, 2, 5, 6
enum Move : int16_t { UP, UP_RIGHT, DOWN_RIGHT, DOWN, NO_MOVE };
// What codes 1, 2 and 3 do for each heading (left turn, straight on, right
// turn); the rest would step to a lower column. In column 0 the walker
// only starts, heading down-right, and a step down fails there too.
static const int16_t Code_move[HEADINGS][3] = {
    {UP_RIGHT, DOWN_RIGHT, DOWN},
    {DOWN_RIGHT, DOWN, NO_MOVE},
    {NO_MOVE, UP, UP_RIGHT},
    {UP, UP_RIGHT, DOWN_RIGHT},
};

// Where each move leads: the columns gained, the rows gained from an even
// and from an odd column, and the heading it arrives with.
static const int16_t Move_col[4] = {0, 1, 1, 0};
static const int16_t Move_row[4][2] = {{-1, -1}, {0, -1}, {1, 0}, {1, 1}};
static const int16_t Move_heading[4] = {AFTER_UP, AFTER_UP_RIGHT, AFTER_DOWN_RIGHT, AFTER_DOWN};

// Rows gained by a step from column c to either side: odd columns stand
// half a hex higher than even ones.
static int16_t Up_row(int16_t c) { return (int16_t)(c & 1 ? -1 : 0); }
static int16_t Down_row(int16_t c) { return (int16_t)(c & 1 ? 0 : 1); }

// Tables by column and row, row r at r + 1, with a margin row of NO_REST
// above row 0 and below row 10 where a step leaves the board: the values,
// the cheapest remainder from a hex by the heading it arrived with
// (columns 1 to 16; the far column's are 0), and from each start hex. The
// cheapest cost of all, without the step limit, and the first start row
// that has it.
static int16_t Value[HEX_COLS][MARGIN_ROWS];
static int16_t Rest_of[HEX_COLS][HEADINGS][MARGIN_ROWS];
static int16_t Start_rest[HEX_ROWS];
static int16_t Margins_ready;
static int16_t Least_cost, Least_row;
static uint16_t Cheapest_starts;  // the start rows that have it, as bits

static int16_t Least(int16_t a, int16_t b) { return a < b ? a : b; }

static void Sweep_columns(void) {
  int16_t c, r, h, rest, up_right[HEX_ROWS], down_right[HEX_ROWS];

  if (!Margins_ready) {
    for (c = 0; c < HEX_COLS; c++) {
      Value[c][0] = Value[c][MARGIN_ROWS - 1] = NO_REST;
      for (h = 0; h < HEADINGS; h++) {
        Rest_of[c][h][0] = Rest_of[c][h][MARGIN_ROWS - 1] = NO_REST;
        for (r = 0; r < HEX_ROWS; r++) Rest_of[c][h][r + 1] = 0;  // stays so in the far column
      }
    }
    Margins_ready = 1;
  }
  for (r = 0; r < HEX_ROWS; r++)
    for (c = 0; c < HEX_COLS; c++) Value[c][r + 1] = H_VALUE[r * HEX_COLS + c + 1];

  for (c = LAST_COL - 1; c >= 0; c--) {
    const int16_t* into = Value[c + 1];
    const int16_t* after_up_right = Rest_of[c + 1][AFTER_UP_RIGHT];
    const int16_t* after_down_right = Rest_of[c + 1][AFTER_DOWN_RIGHT];
    int16_t ur = (int16_t)(Up_row(c) + 1), dr = (int16_t)(Down_row(c) + 1);
    for (r = 0; r < HEX_ROWS; r++) {
      up_right[r] = (int16_t)(into[r + ur] + after_up_right[r + ur]);
      down_right[r] = (int16_t)(into[r + dr] + after_down_right[r + dr]);
    }
    if (c == 0) {
      for (r = 0; r < HEX_ROWS; r++) Start_rest[r] = Least(up_right[r], down_right[r]);
      break;
    }
    const int16_t* here = Value[c];
    int16_t* after_up = Rest_of[c][AFTER_UP];
    int16_t* after_down = Rest_of[c][AFTER_DOWN];
    // Heading up a walker goes on up or turns up-right; heading down, it
    // turns down-right or goes on down.
    rest = NO_REST;
    for (r = 0; r < HEX_ROWS; r++) {
      rest = Least((int16_t)(here[r] + rest), up_right[r]);  // here[r]: the hex above
      after_up[r + 1] = rest;
      Rest_of[c][AFTER_UP_RIGHT][r + 1] = Least(rest, down_right[r]);
    }
    rest = NO_REST;
    for (r = HEX_ROWS - 1; r >= 0; r--) {
      rest = Least(down_right[r], (int16_t)(here[r + 2] + rest));  // here[r + 2]: the hex below
      after_down[r + 1] = rest;
      Rest_of[c][AFTER_DOWN_RIGHT][r + 1] = Least(up_right[r], rest);
    }
  }

  int16_t start_cost[HEX_ROWS];
  Least_cost = NO_COMPLETION;
  for (r = 0; r < HEX_ROWS; r++) {
    start_cost[r] = (int16_t)(Value[0][r + 1] + Start_rest[r]);
    Least_cost = Least(Least_cost, start_cost[r]);
  }
  Cheapest_starts = 0;
  for (r = 0; r < HEX_ROWS; r++) Cheapest_starts = (uint16_t)(Cheapest_starts | (start_cost[r] == Least_cost) << r);
  Least_row = (int16_t)std::countr_zero(Cheapest_starts);
}

// ---- Quick stage ------------------------------------------------------------
//
// Every candidate costs at least the cheapest cost (each is a path the
// odometer walks too, a walk from the right read backwards), and one
// replaces the best only when strictly cheaper: so the quick stage decides
// the answer only when a candidate costs exactly the cheapest, and then
// the first such candidate, in its order, is the answer. A candidate is
// given up as soon as it can no longer be a cheapest road: from the left,
// once what it cost so far and the cheapest remainder from where it stands
// come to more; the walks from the right are read backwards from the start
// rows of the cheapest cost, all at once, keeping to cheapest roads. (A
// cost above the cheapest is all that matters, so this keeps the DOS
// program's answer, where a walk was given up only once it cost as much as
// the best so far.) The step limit plays no part here:
// a candidate has 16 steps; when the cheapest road of all is too long to
// count, the exhaustive stage tries the candidates again in full.

// The greedy walk from the left from start row r, each step the cheaper of
// the two neighbours ahead, a tie down-right; its move codes into
// codes[1..16]. Whether it is a cheapest road.
static int16_t Cheapest_walk_right(int16_t r, int16_t* codes) {
  int16_t s, c, row = r, score = Value[0][r + 1], up_right = 0;

  for (s = 1; s <= 16; s++) {
    c = (int16_t)(s - 1);
    int16_t up = (int16_t)(row + Up_row(c)), down = (int16_t)(row + Down_row(c));
    int16_t v1 = Value[c + 1][up + 1], v2 = Value[c + 1][down + 1];
    // After a step up-right the codes are 2 and 3, otherwise 1 and 2.
    codes[s] = (int16_t)(1 + up_right + (v1 >= v2));
    up_right = v1 < v2;
    row = up_right ? up : down;
    score = (int16_t)(score + (up_right ? v1 : v2));
    if (score + Rest_of[c + 1][up_right ? AFTER_UP_RIGHT : AFTER_DOWN_RIGHT][row + 1] > Least_cost) return 0;
  }
  return 1;
}

// The greedy walk from the right from start row r, each step the cheaper
// of down-left and up-left, a tie up-left; its codes into codes[1..16].
// Whether it is a cheapest road.
static int16_t Cheapest_walk_left(int16_t r, int16_t* codes) {
  int16_t s, c, row = r, score = Value[LAST_COL][r + 1], down_left = 0;

  for (s = 1; s <= 16; s++) {
    c = (int16_t)(HEX_COLS - s);
    int16_t down = (int16_t)(row + Down_row(c)), up = (int16_t)(row + Up_row(c));
    int16_t v1 = Value[c - 1][down + 1], v2 = Value[c - 1][up + 1];
    // After a step down-left the codes are 2 and 3, otherwise 1 and 2.
    codes[s] = (int16_t)(1 + down_left + (v1 >= v2));
    down_left = v1 < v2;
    // Read backwards the road arrives on this hex up-right after a step
    // down-left, down-right after one up-left; what it costs from here on
    // is what the walk cost before this hex.
    if (score - Value[c][row + 1] > Rest_of[c][down_left ? AFTER_UP_RIGHT : AFTER_DOWN_RIGHT][row + 1]) return 0;
    row = down_left ? down : up;
    score = (int16_t)(score + (down_left ? v1 : v2));
  }
  return score == Least_cost;
}

// The walks from the right read backwards, all at once. A walk from the
// right is a cheapest road exactly when, read backwards from its last hex,
// every step keeps to a cheapest road (the cheapest remainder before it is
// the hex stepped on and the cheapest remainder after it) and is the step
// the walk takes back from the hex stepped on: down-left back from a hex
// come to up-right, up-left back from one come to down-right. Each hex
// has one step back, so from the start rows of the cheapest cost these
// roads branch out but never meet, and they rarely last: the rows where
// they stand in each column, as bits, by the way they came. The first
// start row of a walk from the right that is a cheapest road, or -1.
static int16_t First_walk_from_right(void) {
  int16_t c, x, up, down;
  uint16_t came_up = 0, came_down = 0, bits, to_up, to_down;

  came_down = Cheapest_starts;
  for (c = 1; c < HEX_COLS; c++) {
    to_up = to_down = 0;
    bits = (uint16_t)(came_up | came_down);
    while (bits) {
      int16_t y = (int16_t)std::countr_zero(bits);
      bits = (uint16_t)(bits & (bits - 1));
      int16_t rest =
          c == 1 ? Start_rest[y] : Rest_of[c - 1][(came_up >> y) & 1 ? AFTER_UP_RIGHT : AFTER_DOWN_RIGHT][y + 1];
      // Off the board the margin never adds up; only then is the hex's
      // own step back looked at.
      x = (int16_t)(y + Up_row((int16_t)(c - 1)));
      up = (int16_t)(x + Up_row(c));
      down = (int16_t)(x + Down_row(c));
      if (Value[c][x + 1] + Rest_of[c][AFTER_UP_RIGHT][x + 1] == rest && Value[c - 1][down + 1] < Value[c - 1][up + 1])
        to_up = (uint16_t)(to_up | 1u << x);
      x = (int16_t)(y + Down_row((int16_t)(c - 1)));
      up = (int16_t)(x + Up_row(c));
      down = (int16_t)(x + Down_row(c));
      if (Value[c][x + 1] + Rest_of[c][AFTER_DOWN_RIGHT][x + 1] == rest &&
          Value[c - 1][down + 1] >= Value[c - 1][up + 1])
        to_down = (uint16_t)(to_down | 1u << x);
    }
    if (!(to_up | to_down)) return -1;
    came_up = to_up;
    came_down = to_down;
  }
  return (int16_t)std::countr_zero((uint16_t)(came_up | came_down));
}

// DEPARTURE: the candidates are tried against the cheapest cost, worked out first (DEPARTURES.md, Dari 8).
void Check_short_paths(void) {
  int16_t r, c, i, sum;
  uint16_t bits;

  MIN_SCORE = OFF_BOARD_VALUE;
  H_VALUE[0] = OFF_BOARD_VALUE;
  MIN_PATH_DIR = PATH_LEFT_TO_RIGHT;
  for (i = 1; i <= 18; i++) MIN_PATH[i] = (i & 1) ? 1 : 3;  // along a row from column 0
  Sweep_columns();

  // Straight rows, the topmost first, then greedy walks from the left:
  // only from a start row of the cheapest cost.
  for (bits = Cheapest_starts; bits; bits = (uint16_t)(bits & (bits - 1))) {
    r = (int16_t)std::countr_zero(bits);
    sum = 0;
    for (c = 0; c < HEX_COLS; c++) sum = (int16_t)(sum + Value[c][r + 1]);
    if (sum == Least_cost) {
      MIN_PATH[0] = r;
      MIN_SCORE = sum;
      return;
    }
  }
  for (bits = Cheapest_starts; bits; bits = (uint16_t)(bits & (bits - 1))) {
    r = (int16_t)std::countr_zero(bits);
    if (Cheapest_walk_right(r, PATH)) {
      for (i = 1; i <= 16; i++) MIN_PATH[i] = PATH[i];
      MIN_PATH[0] = r;
      MIN_SCORE = Least_cost;
      return;
    }
  }
  // Then from the right.
  r = First_walk_from_right();
  if (r >= 0 && Cheapest_walk_left(r, PATH)) {
    for (i = 1; i <= 16; i++) MIN_PATH[i] = PATH[i];
    MIN_PATH[0] = r;
    MIN_PATH_DIR = PATH_RIGHT_TO_LEFT;
    MIN_SCORE = Least_cost;
  }
}

// ---- Exhaustive stage -------------------------------------------------------
//
// A later start row replaces the best only when strictly cheaper, so the
// odometer's last new best is the first start row of the least cost, if
// that beats the quick stage: only that row's path is read off, the first
// code at each step whose hex and cheapest remainder still add up to the
// cost. The limit does not matter when the path read off that way has at
// most 29 steps: it is then also the first among the cheapest that are
// short enough, and no row can do better within the limit than without it.
// Only when it has more, on boards built for it, the slow way runs: the
// quick stage's candidates walked in full, and remainders for every number
// of steps left.

// Start row r's first path of cost `cost` with no step limit into PATH;
// its number of steps, or 0 if it has more than the table holds.
static int16_t Read_off(int16_t r, int16_t cost) {
  int16_t s, k, c = 0, row = r, heading = AFTER_DOWN_RIGHT;
  int16_t left = (int16_t)(cost - H_VALUE[r * HEX_COLS + 1]);  // what the rest of the path costs

  PATH[0] = r;
  for (s = 1; c < LAST_COL; s++) {
    if (s >= PATH_TABLE) return 0;
    int16_t to_c = 0, to_row = 0, to_heading = 0, m;
    for (k = 0; k < 3; k++) {
      m = Code_move[heading][k];
      if (m == NO_MOVE || (m == DOWN && c == 0)) continue;
      to_c = (int16_t)(c + Move_col[m]);
      to_row = (int16_t)(row + Move_row[m][c & 1]);
      to_heading = Move_heading[m];
      if (Value[to_c][to_row + 1] + Rest_of[to_c][to_heading][to_row + 1] == left) break;
    }
    if (k == 3) return 0;  // cannot happen while the tables are right
    PATH[s] = (int16_t)(k + 1);
    left = (int16_t)(left - Value[to_c][to_row + 1]);
    c = to_c, row = to_row, heading = to_heading;
  }
  return (int16_t)(s - 1);
}

// ---- The rare start row whose cheapest road is too long ----------------------
//
// Remainders for every number of steps left, over flat tables of walker
// states: state = hex x 4 + the heading's slot; the states of index 0 stand
// for a failed step.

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
// Cheapest remainder within k steps.
static int32_t Rest[MAX_PATH_STEPS + 1][STATES];
static int16_t Rest_ready;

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

static void Prepare_limited(void) {
  int16_t k, i, r, j, code, st;
  int32_t best, cost;

  if (!Moves_ready) Prepare_moves();
  for (st = 0; st < STATES; st++) Rest[0][st] = NO_COMPLETION;
  for (k = 0; k <= MAX_PATH_STEPS; k++) {
    for (j = 0; j < 4; j++) Rest[k][FAILED + j] = NO_COMPLETION;
    // The far column ends a path: nothing more to pay.
    for (r = 0; r < HEX_ROWS; r++)
      for (j = 0; j < 4; j++) Rest[k][((r + 1) * HEX_COLS) * 4 + j] = 0;
  }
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

// Records the path in PATH[0..steps] as the new best of cost `cost`.
static void Keep_path(int16_t steps, int16_t cost) {
  for (int16_t i = 0; i <= steps; i++) MIN_PATH[i] = PATH[i];
  MIN_SCORE = cost;
  MIN_PATH_DIR = PATH_LEFT_TO_RIGHT;
}

// The cheapest cost from start row r within 29 steps.
static int16_t Limited_cost(int16_t r) {
  int16_t start = (int16_t)(r * HEX_COLS + 1);

  if (!Rest_ready) Prepare_limited();
  int32_t rest = Rest[MAX_PATH_STEPS][State(start, PATH_LEFT_TO_RIGHT)];
  return rest >= NO_COMPLETION ? NO_COMPLETION : (int16_t)(H_VALUE[start] + rest);
}

// Start row r's first path of cost `cost` within 29 steps: the remainders
// within k steps tell which code carries it on.
static void Read_off_limited(int16_t r, int16_t cost) {
  int16_t start = (int16_t)(r * HEX_COLS + 1), st = State(start, PATH_LEFT_TO_RIGHT), s, code, hex = start;
  int16_t so_far = H_VALUE[start];

  PATH[0] = r;
  for (s = 1; s <= MAX_PATH_STEPS; s++) {
    for (code = 0; code < 3; code++) {
      hex = Next_hex[st][code];
      if (hex == 0) continue;
      int32_t after = Rest[MAX_PATH_STEPS - s][Next_state[st][code]];
      if (after < NO_COMPLETION && so_far + H_VALUE[hex] + after == cost) break;
    }
    if (code == 3) return;  // cannot happen while the tables are right
    PATH[s] = (int16_t)(code + 1);
    st = Next_state[st][code];
    so_far = (int16_t)(so_far + H_VALUE[hex]);
    if (Col[hex] == LAST_COL) break;
  }
  Keep_path(s, cost);
}

// DEPARTURE: the odometer's answer in microseconds, not by walking every path (DEPARTURES.md, Dari 8).
// The rare board whose first cheapest road is too long to count: the
// quick stage's own best, then every row again within the limit. Kept out
// of the way of the usual case.
[[gnu::noinline]] static void Limited_paths(void) {
  int16_t r, cost, best_row = -1, best;

  Walk_short_paths();
  Rest_ready = 0;
  best = MIN_SCORE;
  for (r = 0; r < HEX_ROWS; r++) {
    cost = Limited_cost(r);
    if (cost < best) {
      best = cost;
      best_row = r;
    }
  }
  if (best_row >= 0) Read_off_limited(best_row, best);
}

void Exhaustive_paths(void (*row_done)(int16_t rows_done)) {
  int16_t r, steps;

  // The eleventh row is searched under a full bar reading % 100.
  if (row_done)
    for (r = 1; r < HEX_ROWS; r++) row_done(r);
  if (MIN_SCORE == Least_cost) return;  // a quick candidate is as cheap as any road
  steps = Read_off(Least_row, Least_cost);
  if (steps > 0 && steps <= MAX_PATH_STEPS) {
    Keep_path(steps, Least_cost);
    return;
  }
  Limited_paths();
}

}  // namespace qv
