// Dari 8's board as data: the tables, the walker, the recorded paths and the
// analysis that finds the cheapest path. Nothing here draws.
#pragma once
#include <cstdint>

namespace qv {

constexpr int16_t HEX_ROWS = 11;
constexpr int16_t HEX_COLS = 17;
constexpr int16_t HEX_COUNT = 187;  // indices 1..187; 0 is no hex at all
constexpr int16_t HEX_TABLE = 200;
constexpr int16_t PATH_TABLE = 101;
constexpr int16_t OFF_BOARD_VALUE = 10000;  // H_VALUE[0]: a step off the board
constexpr int16_t LAST_COL = HEX_COLS - 1;
constexpr int16_t MAX_PATH_STEPS = 29;     // 30 hexes at the most
constexpr int16_t PATH_LEFT_TO_RIGHT = 1;  // MIN_PATH_DIR values, also the
constexpr int16_t PATH_RIGHT_TO_LEFT = 4;  // walker's first back direction

extern int16_t num[2];  // rows, columns
extern int16_t Row[HEX_TABLE], Col[HEX_TABLE];
extern int16_t H_VALUE[HEX_TABLE];
extern int16_t XOFF, YOFF;  // board origin on the screen

extern int16_t Cur_hex, Last_dir;  // the walker
extern int16_t PATH[PATH_TABLE], MIN_PATH[PATH_TABLE];
extern int16_t MIN_PATH_DIR, MIN_SCORE, SCORE;

// The player's selection: H_SELECTED[index] is 1 for a hex drawn selected,
// set and cleared wherever its fill changes colour.
extern uint8_t H_SELECTED[HEX_TABLE];

// New values 1..8 (1 to 3 rarer), and the row and column tables.
void Number_hex(void);
// The row and column tables alone (for boards whose values come from
// elsewhere).
void Hex_tables(void);
// One step of the walker by move code (1 left, 2 straight, 3 right).
int16_t Get_next(int16_t code);

// Index step of each direction 1..6 (up-left, up, up-right, down-right,
// down, down-left), for a hex in an even and in an odd column: odd columns
// stand half a hex higher.
inline constexpr int16_t Index_step[2][7] = {
    {0, -1, -17, +1, +18, +17, +16},
    {0, -18, -17, -16, +1, +17, -1},
};

// The neighbour one move code away from a walker on `index` with back
// direction `back`, without moving it; the new back direction goes to
// *new_back. 0 when the step leaves the index range, as Get_next has it.
// Only the range is tested: no caller steps out of column 0 leftwards or
// out of column 16 rightwards, where this would wrap.
inline int16_t Step_from(int16_t index, int16_t back, int16_t code, int16_t* new_back) {
  int16_t d = (int16_t)(code + back + 1);
  if (d > 6) d -= 6;
  int16_t b = (int16_t)(d + 3);
  if (b > 6) b -= 6;
  *new_back = b;
  int16_t next = (int16_t)(index + Index_step[Col[index] & 1][d]);
  if (next < 1 || next > HEX_COUNT) next = 0;
  return next;
}

// The six geometric neighbours of a hex (direction 1..6), 0 off the board;
// unlike the index step this never wraps round a row's end.
int16_t Neighbour(int16_t index, int16_t dir);

// Screen geometry of the hex in row r, column c: its left corner.
int16_t Anchor_x(int16_t c);
int16_t Anchor_y(int16_t r, int16_t c);

// The quick stage: straight rows and greedy walks from both edges.
void Check_short_paths(void);
// The exhaustive stage: improves on the quick stage's MIN_SCORE, MIN_PATH
// and MIN_PATH_DIR exactly as the odometer below does, from a table of
// cheapest completions worked out once per board. row_done (may be null)
// is told each finished start row 1..10, as the progress screen shows them.
void Exhaustive_paths(void (*row_done)(int16_t rows_done));
// The exhaustive stage as the odometer walks it, every candidate from its
// start hex: the reference the fast one is measured against.
void Odometer_all_paths(void (*row_done)(int16_t rows_done));

// Number of move codes in MIN_PATH up to and including the step into the
// far column (0 if it never gets there within 40 steps).
int16_t Min_path_steps(void);

// Whether the selected hexes (sel[index] non-zero, 1..187) hold a chain of
// neighbours from column 0 to column 16.
int16_t Chain_across(const uint8_t sel[HEX_TABLE]);

}  // namespace qv
