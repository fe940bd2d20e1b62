// Dari 8's screen and play routines, for the folder's own files, its dump
// and its tests.
#pragma once
#include <cstdint>

namespace qv {

// Which Dari 8 screen is up, for the headless dump.
constexpr int16_t DARI8_OFF = 0;
constexpr int16_t DARI8_BUILDING = 1;
constexpr int16_t DARI8_PLAYING = 2;
constexpr int16_t DARI8_REVEAL = 3;
extern int16_t Dump_dari8_phase;
extern int16_t Dump_dari8_analysed;  // 1 once MIN_SCORE and MIN_PATH are final

// Interior colours of a hex, unselected and selected (H_SELECTED).
constexpr int16_t HEX_UNSELECTED = 15;
constexpr int16_t HEX_SELECTED = 11;

// Board set-up with the "Setting up Maze..." progress screen.
void Hex_setuper(void);
void Check_all_paths(void);
void Show_progress(int16_t rows_done);

// Drawing.
void Hex_screen(void);
void Draw_hex_patt(void);
void Lable_hex(void);
void Show_score(int16_t mode, int16_t value);
void Hex_clear(void);
// One hex at its anchor in the fill and colour in force, then its value
// centred on its label point in the colour in force.
void Draw_hex_labelled(int16_t index);

// The reveal of the cheapest path after "Quit".
void Find_best_path(void);
void Show_hex(int16_t index);

// Play.
int16_t Select_hex(void);
// The hex a press at (px, py) toggles, 0 for none, and through
// *shows_selected whether it shows selected: judged by the colour on the
// screen, as the DOS program judged it.
int16_t Hex_under_press(int16_t px, int16_t py, int16_t* shows_selected);
int16_t Check_score(void);

// keys.cpp: the game from the keyboard. Hex_keys_start puts the cursor on
// the left column's middle hex for a new board (shown from the first arrow
// key); Hex_key takes one key read by the wait and returns 1 when it stands
// for a click (judged at mse_xin, mse_yin), 0 when it has done all it does.
extern int16_t Hex_cursor_row, Hex_cursor_col;
void Hex_keys_start(void);
int16_t Hex_key(int16_t key);

}  // namespace qv
