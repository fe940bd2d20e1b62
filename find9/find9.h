// Dizu 9, the nine-different-numbers puzzle: what the menu, the instruction
// pages and the headless dump may call.
#pragma once
#include <cstdint>

namespace qv {

constexpr int16_t NINE_COLUMNS = 16;
constexpr int16_t NINE_ROWS = 11;

// Marks live only on the screen, as a square's fill colour.
constexpr int16_t UNMARKED_FILL = 15;
constexpr int16_t MARKED_FILL = 11;

// The board, FIND9[column][row], 1..9 in columns 0..15 and rows 0..10; the
// rest of the array is never touched.
extern int16_t FIND9[30][30];

// Where the running game stands, for the dump: off the screen, being
// played, or showing its solution.
constexpr int16_t NINE_OFF = 0;
constexpr int16_t NINE_PLAYING = 1;
constexpr int16_t NINE_REVEAL = 2;
extern int16_t Nine_phase;

// board.cpp: a new board from rand; whether a square is a target (an
// interior square whose 3x3 block holds nine different numbers).
void Make_nine(void);
int16_t Target_square(int16_t column, int16_t row);

// draw.cpp: one square in the fill style in force, the whole screen, and
// whether a square shows marked (its probe pixel is not white).
void Draw_square(int16_t row, int16_t column);
void Draw_nine(void);
int16_t Square_marked(int16_t column, int16_t row);

// play.cpp: one game from the menu to its end; a click on the board; the
// wrong count (mode 0 also puts every wrong square right).
void Play_nine(void);
void Check_nine(void);
int16_t Check_loc(int16_t mode);

}  // namespace qv
