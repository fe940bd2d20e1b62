// Vuzo 10's own state and routines, shared by its board, drawing, play and
// dump files (and by the tests).
#pragma once
#include <cstdint>

namespace qv {

constexpr int16_t RINGS = 4;    // ring r has 4r slots, r in each quadrant
constexpr int16_t DIAL_CW = 1;  // direction of a one-slot turn
constexpr int16_t DIAL_ACW = 0;

// Board: slot texts "1".."10" by ring 1..4 and slot 1..4r; each ring's
// offset in clockwise slots from the reference (solved) arrangement.
extern char N[5][18][8];
extern int16_t Ring_count[5];

// Geometry of one quarter of the dial: [inner 0 / outer 1][ring][sector][sub-step],
// pixels from the centre into the lower-right quarter.
extern int16_t MLX[2][5][5][5];
extern int16_t MLY[2][5][5][5];
extern const int16_t c_xoff, c_yoff, Radius;

void Dial_init(void);       // new board, then the geometry
void Dial_num_init2(void);  // generate a solved dial, scramble it
void Scramble_dial(void);   // turn the rings of a solved N until it is not solved
void Rotate_quad(int16_t direction, int16_t ring);
int16_t Check_dial(void);  // 1 when every quadrant holds 1..10
void Dial_geometry(void);  // stores the table into MLX, MLY

int16_t Sector_slot(int16_t ring, int16_t sector, int16_t quad);
int16_t Slot_number(int16_t ring, int16_t slot);  // the cell's text read as 1..10

// Drawing.
constexpr int16_t NUM_ERASE = 0;     // colour 0
constexpr int16_t NUM_WHITE = 1;     // colour 15
constexpr int16_t NUM_COLOURED = 2;  // the colour of the quadrant it stands in

void Make_dial(void);
// Ring r's spokes at sub-step `spoke` (quadrants 1 and 3; 4 - spoke in 2 and
// 4) and numbers at sub-step `number` likewise, sector by sector; `how` is
// NUM_COLOURED to draw (white spokes) or NUM_ERASE to erase.
void Draw_ring(int16_t ring, int16_t spoke, int16_t number, int16_t how);
// Ring r's numbers at rest only, white or coloured.
void Draw_ring_numbers(int16_t ring, int16_t how);
int16_t Number_colour(int16_t x, int16_t y);  // screen point -> quadrant colour

// Play.
void Play_dial(void);
void Rotate_ring(int16_t direction, int16_t ring);
void Win_ring(void);

// keys.cpp: the game from the keyboard. Dial_keys_start chooses ring 1 for
// a new dial (framed from the first key that chooses or turns a ring);
// Dial_key takes one key read by the wait and returns 1 when it stands for
// a click (judged at mse_xin, mse_yin), 0 when it has done all it does.
extern int16_t Dial_cursor_ring;
void Dial_keys_start(void);
int16_t Dial_key(int16_t key);

// What the dump reports; DIAL_OFF while the dial is not on screen.
constexpr int16_t DIAL_OFF = 0, DIAL_PLAYING = 1, DIAL_TURNING = 2, DIAL_FLASHING = 3, DIAL_REVEAL = 4;
extern int16_t Dump_dial_phase;

}  // namespace qv
