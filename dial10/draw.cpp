// The Vuzo 10 screen: ring buttons, circles, the coloured rim, spokes and the
// forty numbers, mirrored from one quarter's geometry into all four.
#include "dial10/dial.h"
#include "toolkit/buttons.h"
#include "toolkit/clock.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"

namespace qv {

// Quadrants 1..4: lower right, upper right, upper left, lower left.
static const int16_t Quad_colour[5] = {0, 13, 14, 12, 11};
static const int16_t Quad_x_sign[5] = {0, 1, 1, -1, -1};
static const int16_t Quad_y_sign[5] = {0, 1, -1, -1, 1};

// On a half-line the number takes the colour of the quadrant clockwise of it.
int16_t Number_colour(int16_t x, int16_t y) {
  int16_t dx = (int16_t)(x - c_xoff), dy = (int16_t)(y - c_yoff);

  if (dy == 0) return dx > 0 ? Quad_colour[1] : Quad_colour[3];
  if (dx == 0) return dy > 0 ? Quad_colour[4] : Quad_colour[2];
  if (dx > 0) return dy > 0 ? Quad_colour[1] : Quad_colour[2];
  return dy < 0 ? Quad_colour[3] : Quad_colour[4];
}

static void Draw_spoke(int16_t ring, int16_t sector, int16_t step, int16_t quad) {
  line(c_xoff + Quad_x_sign[quad] * MLX[0][ring][sector][step], c_yoff + Quad_y_sign[quad] * MLY[0][ring][sector][step],
       c_xoff + Quad_x_sign[quad] * MLX[1][ring][sector][step],
       c_yoff + Quad_y_sign[quad] * MLY[1][ring][sector][step]);
}

// The number sits in from the spoke's outer end, by 17 of 40r pixels across
// and 12 of 30r down, in 16-bit arithmetic as the dial was always placed.
static void Draw_number(int16_t ring, int16_t sector, int16_t step, int16_t quad, int16_t how) {
  int16_t x = (int16_t)(MLX[1][ring][sector][step] * (40 * ring - 17) / (40 * ring));
  int16_t y = (int16_t)(MLY[1][ring][sector][step] * (30 * ring - 12) / (30 * ring));
  int16_t sx = (int16_t)(c_xoff + Quad_x_sign[quad] * x), sy = (int16_t)(c_yoff + Quad_y_sign[quad] * y);

  if (how == NUM_ERASE)
    setcolor(0);
  else if (how == NUM_WHITE)
    setcolor(15);
  else
    setcolor(Number_colour(sx, sy));
  outtextxy(sx, sy, N[ring][Sector_slot(ring, sector, quad)]);
}

// Quadrants 1 and 3 take the sub-steps as given, 2 and 4 mirrored (4 - k), so
// that every ring moves as one wheel.
static void Draw_sector_numbers(int16_t ring, int16_t sector, int16_t number, int16_t how) {
  Draw_number(ring, sector, number, 1, how);
  Draw_number(ring, sector, number, 3, how);
  Draw_number(ring, sector, (int16_t)(4 - number), 2, how);
  Draw_number(ring, sector, (int16_t)(4 - number), 4, how);
}

void Draw_ring(int16_t ring, int16_t spoke, int16_t number, int16_t how) {
  int16_t s;

  for (s = 1; s <= ring; s++) {
    setcolor(how == NUM_ERASE ? 0 : 15);
    Draw_spoke(ring, s, spoke, 1);
    Draw_spoke(ring, s, spoke, 3);
    Draw_spoke(ring, s, (int16_t)(4 - spoke), 2);
    Draw_spoke(ring, s, (int16_t)(4 - spoke), 4);
    Draw_sector_numbers(ring, s, number, how);
  }
}

void Draw_ring_numbers(int16_t ring, int16_t how) {
  int16_t s;

  for (s = 1; s <= ring; s++) Draw_sector_numbers(ring, s, 2, how);
}

void Make_dial(void) {
  int16_t b, q, r;
  static const int16_t Rim_order[4] = {2, 3, 4, 1};

  setcolor(15);
  Game = GAME_VUZO10;
  for (b = BTN_RING_FIRST; b <= BTN_RING_LAST; b++) Make_Button(b);
  Make_Button(BTN_HELP);
  Make_Button(BTN_CHECK);
  Make_Button(BTN_QUIT);

  // The kit's circles are 0.775 as high as wide here, as the geometry is.
  // They are drawn before the wide line style: 1 pixel in every game.
  setcolor(15);
  circle(c_xoff, c_yoff, 40);
  circle(c_xoff, c_yoff, 80);
  circle(c_xoff, c_yoff, 120);

  setlinestyle(LINE_SOLID, 0, LINE_THICK);
  settextstyle(FONT_BITMAP, TEXT_HORIZONTAL, 1);
  settextjustify(JUSTIFY_CENTRE, JUSTIFY_CENTRE);
  setcolor(7);
  outtextxy(140, 305, "Vuzo 10");

  // Two 3-pixel arcs make one coloured band round ring 4 per quadrant.
  for (b = 0; b < 4; b++) {
    q = Rim_order[b];
    setcolor(Quad_colour[q]);
    arc(c_xoff, c_yoff, 90 * (b), 90 * (b + 1), Radius + 2);
    arc(c_xoff, c_yoff, 90 * (b), 90 * (b + 1), Radius + 4);
  }
  setlinestyle(LINE_SOLID, 0, LINE_THIN);

  for (r = 1; r <= RINGS; r++) Draw_ring(r, 0, 2, NUM_COLOURED);
  Init_timer();
}

}  // namespace qv
