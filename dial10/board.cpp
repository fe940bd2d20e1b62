// Vuzo 10's board: the slot texts, the ring offsets, generating a solved
// dial and scrambling it, the one-slot turn and the test for a solved dial.
// No drawing here.
#include <cstring>

#include "dial10/dial.h"
#include "toolkit/kit.h"

namespace qv {

char N[5][18][8];
int16_t Ring_count[5];

// A dial whose quadrants came out slot for slot alike stays solved however
// its rings are turned; after this many scrambles it is kept as it is.
static constexpr int SCRAMBLE_TRIES = 64;

static int16_t Draw(int16_t count, int16_t first) { return (int16_t)((long)rand() * count / 32768 + first); }

// Quadrant q gets a permutation of 1..10 dealt over its ten slots: position
// 1 to ring 1, 2-3 to ring 2, 4-6 to ring 3, 7-10 to ring 4.
static void Deal_quadrant(int16_t q) {
  int16_t P[11];
  int16_t n, p, r, i;

  for (p = 1; p <= 10; p++) P[p] = 0;
  for (n = 1; n <= 10; n++) {
    p = Draw(10, 1);
    while (P[p] != 0) {  // a taken position gives way downward, 1 wrapping to 10
      p--;
      if (p == 0) p = 10;
    }
    P[p] = n;
  }
  p = 1;
  for (r = 1; r <= RINGS; r++)
    for (i = 1; i <= r; i++) itoa(P[p++], N[r][r * (q - 1) + i], 10);
}

void Rotate_quad(int16_t direction, int16_t ring) {
  char temp[8];
  int16_t j, last = (int16_t)(4 * ring);

  if (direction != DIAL_ACW) {
    std::strcpy(temp, N[ring][1]);
    for (j = 1; j <= last - 1; j++) std::strcpy(N[ring][j], N[ring][j + 1]);
    std::strcpy(N[ring][last], temp);
  } else {
    std::strcpy(temp, N[ring][last]);
    for (j = last; j >= 2; j--) std::strcpy(N[ring][j], N[ring][j - 1]);
    std::strcpy(N[ring][1], temp);
  }
}

// Each ring at least a quarter turn and less than a full turn clockwise.
static void Scramble_rings(void) {
  int16_t r, t;

  for (r = 1; r <= RINGS; r++) {
    Ring_count[r] = 0;
    t = Draw((int16_t)(3 * r), r);
    while (t-- > 0) {
      Rotate_quad(DIAL_CW, r);
      Ring_count[r]++;
    }
  }
}

// The original scrambled once, and turns of (1,2,3,4), (2,4,6,8) or
// (3,6,9,12) slots, or a lucky other arrangement, handed out a solved dial:
// one click on "Check" earned a best time. Such a scramble is undone and
// drawn again, with the same draws in the same order.
// DEPARTURE: a new dial never starts solved (DEPARTURES.md, Vuzo 10).
void Scramble_dial(void) {
  int16_t r, tries;

  for (tries = 1;; tries++) {
    Scramble_rings();
    if (Check_dial() == 0 || tries == SCRAMBLE_TRIES) return;
    for (r = 1; r <= RINGS; r++)
      while (Ring_count[r] > 0) {
        Rotate_quad(DIAL_ACW, r);
        Ring_count[r]--;
      }
  }
}

void Dial_num_init2(void) {
  int16_t q;

  for (q = 1; q <= 4; q++) Deal_quadrant(q);
  Scramble_dial();
}

void Dial_init(void) {
  Dial_num_init2();
  Dial_geometry();
}

int16_t Sector_slot(int16_t ring, int16_t sector, int16_t quad) {
  switch (quad) {
    case 1: return (int16_t)(ring + 1 - sector);
    case 2: return (int16_t)(ring + sector);
    case 3: return (int16_t)(3 * ring + 1 - sector);
    default: return (int16_t)(3 * ring + sector);
  }
}

// As the check reads it: "10" by its second character, else the first digit.
int16_t Slot_number(int16_t ring, int16_t slot) {
  if (N[ring][slot][1] == '0') return 10;
  return (int16_t)(N[ring][slot][0] - '0');
}

// The counters run on across quadrants: before quadrant q every number has
// been seen q - 1 times if the earlier quadrants passed.
int16_t Check_dial(void) {
  int16_t seen[11];
  int16_t q, r, j, n;

  for (n = 0; n <= 10; n++) seen[n] = 0;
  for (q = 1; q <= 4; q++)
    for (r = 1; r <= RINGS; r++)
      for (j = (int16_t)(r * (q - 1) + 1); j <= r * q; j++) {
        n = Slot_number(r, j);
        if (n < 1 || n > 10 || seen[n] >= q) return 0;
        seen[n]++;
      }
  return 1;
}

}  // namespace qv
