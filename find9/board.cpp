// Dizu 9's board: generation with its planted blocks, and the target rule.
// Plain arrays only; nothing here draws.
#include <cstdint>

#include "find9/find9.h"
#include "toolkit/kit.h"  // rand only

namespace qv {

int16_t FIND9[30][30];
uint8_t MARK9[NINE_COLUMNS][NINE_ROWS];

// rand() x n / 32768 + k, the product in 32 bits: k..k+n-1.
static int16_t Draw(int32_t n, int32_t k) { return (int16_t)((int32_t)rand() * n / 32768 + k); }

// Writes 1..9 into the block round (cc, cr), starting from the square the
// shifts pick and wrapping round inside the block in both directions.
static void Plant_block(int16_t cc, int16_t cr, int16_t sc, int16_t sr) {
  int16_t v = 1, dc, dr, oc, orow;

  for (dc = -1; dc <= 1; dc++)
    for (dr = -1; dr <= 1; dr++) {
      oc = (int16_t)(dc + sc);
      if (oc > 1) oc = (int16_t)(oc - 3);
      orow = (int16_t)(dr + sr);
      if (orow > 1) orow = (int16_t)(orow - 3);
      FIND9[cc + oc][cr + orow] = v;
      v++;
    }
}

void Make_nine(void) {
  int16_t c, r, planted, i, cc, cr, sc, sr;

  for (c = 0; c < NINE_COLUMNS; c++)
    for (r = 0; r < NINE_ROWS; r++) FIND9[c][r] = Draw(9, 1);

  // Later blocks overwrite earlier ones; the last one always stands whole.
  planted = Draw(10, 5);
  for (i = 0; i < planted; i++) {
    cc = Draw(14, 1);  // centres stay off the border, so blocks stay on the board
    cr = Draw(9, 1);
    sc = Draw(3, 0);
    sr = Draw(3, 0);
    Plant_block(cc, cr, sc, sr);
  }
}

int16_t Target_square(int16_t column, int16_t row) {
  int16_t seen[10] = {0};
  int16_t c, r, v;

  if (column <= 0 || column >= NINE_COLUMNS - 1 || row <= 0 || row >= NINE_ROWS - 1) return 0;
  for (c = (int16_t)(column - 1); c <= column + 1; c++)
    for (r = (int16_t)(row - 1); r <= row + 1; r++) {
      v = FIND9[c][r];
      // A value off 1..9 (never left by Make_nine) cannot be part of a block.
      if (v < 1 || v > 9 || seen[v]) return 0;
      seen[v] = 1;
    }
  return 1;
}

}  // namespace qv
