// Dizu 9, the nine-different-numbers puzzle: what the puzzle table, its tests
// and the headless dump may call.
#pragma once
#include <cstdint>

namespace qv {

constexpr int16_t NINE_COLUMNS = 16;
constexpr int16_t NINE_ROWS = 11;

// A square's fill colour, unmarked and marked (MARK9).
constexpr int16_t UNMARKED_FILL = 15;
constexpr int16_t MARKED_FILL = 11;

// The board, FIND9[column][row], 1..9 in columns 0..15 and rows 0..10; the
// rest of the array is never touched.
extern int16_t FIND9[30][30];
// The player's marks, MARK9[column][row] 1 for a square drawn marked, set
// and cleared wherever its fill changes colour.
extern uint8_t MARK9[NINE_COLUMNS][NINE_ROWS];

// Where the game stands (the dump's "phase"): over or not begun, being
// played, or showing its solution.
constexpr int16_t NINE_OFF = 0;
constexpr int16_t NINE_PLAYING = 1;
constexpr int16_t NINE_REVEAL = 2;
extern int16_t Dump_nine_phase;

// board.cpp: a new board from rand; whether a square is a target (an
// interior square whose 3x3 block holds nine different numbers).
void Make_nine(void);
int16_t Target_square(int16_t column, int16_t row);

// draw.cpp: one square in the fill style in force, the whole screen (every
// square unmarked), and whether a square is marked.
void Draw_square(int16_t row, int16_t column);
void Draw_nine(void);
int16_t Square_marked(int16_t column, int16_t row);

// play.cpp: one game from the menu to its end; a click on the board; the
// wrong count (mode 0 also puts every wrong square right); whether a press
// at (x, y) on a square marks it, judged by the screen as the DOS program
// judged it.
void Play_nine(void);
// help_page.cpp: its instruction page (page 9), inside Help's panel.
void Page_dizu9(void);
void Check_nine(void);
int16_t Check_loc(int16_t mode);
int16_t Press_marks(int16_t x, int16_t y);

// keys.cpp: the game from the keyboard. Nine_keys_start puts the cursor on
// the top-left square for a new board (shown from the first arrow key);
// Nine_key takes one key read by the wait and returns 1 when it stands for
// a click (judged at mse_xin, mse_yin), 0 when it has done all it does.
extern int16_t Nine_cursor_column, Nine_cursor_row;
void Nine_keys_start(void);
int16_t Nine_key(int16_t key);

}  // namespace qv
