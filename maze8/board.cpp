// Dari 8's board tables: drawing the values, the walker's step, the hex
// geometry and the check that a selection joins the two edges.
#include "maze8/board.h"

#include "toolkit/kit.h"

namespace qv {

int16_t num[2];
int16_t Row[HEX_TABLE], Col[HEX_TABLE];
int16_t H_VALUE[HEX_TABLE];
int16_t XOFF, YOFF;

int16_t Cur_hex, Last_dir;
int16_t PATH[PATH_TABLE], MIN_PATH[PATH_TABLE];
int16_t MIN_PATH_DIR, MIN_SCORE, SCORE;
uint8_t H_SELECTED[HEX_TABLE];

static int16_t Draw_value(void) { return (int16_t)((int32_t)rand() * 8 / 32768 + 1); }

void Hex_tables(void) {
  int16_t i;

  Row[0] = 0;
  Col[0] = 0;
  for (i = 1; i <= HEX_COUNT; i++) {
    Row[i] = (int16_t)((i - 1) / HEX_COLS);
    Col[i] = (int16_t)((i - 1) % HEX_COLS);
  }
}

void Number_hex(void) {
  int16_t i, v;

  Hex_tables();
  for (i = 1; i <= HEX_COUNT; i++) {
    v = Draw_value();
    if (v < 4) v = Draw_value();  // the low values are drawn twice, so rarer
    H_VALUE[i] = v;
  }
}

int16_t Get_next(int16_t code) {
  Cur_hex = Step_from(Cur_hex, Last_dir, code, &Last_dir);
  return Cur_hex;
}

int16_t Neighbour(int16_t index, int16_t dir) {
  int16_t r = (int16_t)((index - 1) / HEX_COLS), c = (int16_t)((index - 1) % HEX_COLS);
  int16_t odd = c & 1;
  // Rows gained going left or right: even columns reach down, odd ones up.
  int16_t side_up = odd ? -1 : 0, side_down = odd ? 0 : 1;
  switch (dir) {
    case 1:
      r += side_up;
      c -= 1;
      break;
    case 2: r -= 1; break;
    case 3:
      r += side_up;
      c += 1;
      break;
    case 4:
      r += side_down;
      c += 1;
      break;
    case 5: r += 1; break;
    case 6:
      r += side_down;
      c -= 1;
      break;
    default: return 0;
  }
  if (r < 0 || r >= HEX_ROWS || c < 0 || c >= HEX_COLS) return 0;
  return (int16_t)(r * HEX_COLS + c + 1);
}

int16_t Anchor_x(int16_t c) { return (int16_t)(XOFF + 27 * c); }

int16_t Anchor_y(int16_t r, int16_t c) { return (int16_t)(YOFF + 20 * r + ((c & 1) ? -5 : 5)); }

int16_t Min_path_steps(void) {
  int16_t far = MIN_PATH_DIR == PATH_RIGHT_TO_LEFT ? 0 : LAST_COL;
  int16_t row = MIN_PATH[0];
  if (row < 0 || row >= HEX_ROWS) return 0;
  int16_t hex = (int16_t)(MIN_PATH_DIR == PATH_RIGHT_TO_LEFT ? (row + 1) * HEX_COLS : row * HEX_COLS + 1);
  int16_t back = MIN_PATH_DIR;
  // The reveal draws at most 40 steps; a recorded path has at most 29.
  for (int16_t i = 1; i <= 40 && i < PATH_TABLE; i++) {
    hex = Step_from(hex, back, MIN_PATH[i], &back);
    if (hex == 0) return 0;
    if (Col[hex] == far) return i;
  }
  return 0;
}

int16_t Chain_across(const uint8_t sel[HEX_TABLE]) {
  static int16_t queue[HEX_TABLE];
  static uint8_t seen[HEX_TABLE];
  int16_t head = 0, tail = 0, i, d, n;

  for (i = 1; i <= HEX_COUNT; i++) seen[i] = 0;
  for (i = 1; i <= HEX_COUNT; i += HEX_COLS)
    if (sel[i]) {
      seen[i] = 1;
      queue[tail++] = i;
    }
  while (head < tail) {
    i = queue[head++];
    if ((i - 1) % HEX_COLS == LAST_COL) return 1;
    for (d = 1; d <= 6; d++) {
      n = Neighbour(i, d);
      if (n != 0 && sel[n] && !seen[n]) {
        seen[n] = 1;
        queue[tail++] = n;
      }
    }
  }
  return 0;
}

}  // namespace qv
