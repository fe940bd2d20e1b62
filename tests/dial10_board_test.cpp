// Vuzo 10's board: one-slot turns, generating and scrambling a dial from the
// random draws, the check for a solved dial, and the geometry table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "dial10/dial.h"
#include "toolkit/kit.h"

namespace qv {
namespace dial10_board_test {

using Board = std::vector<std::vector<std::string>>;  // [ring][slot], 1-based

Board board() {
  Board b(5);
  for (int r = 1; r <= 4; r++) {
    b[r].resize(4 * r + 1);
    for (int j = 1; j <= 4 * r; j++) b[r][j] = N[r][j];
  }
  return b;
}

void set_board(const Board& b) {
  std::memset(N, 0, sizeof N);
  for (int r = 1; r <= 4; r++)
    for (int j = 1; j <= 4 * r; j++) std::strcpy(N[r][j], b[r][j].c_str());
}

// Quadrant q of ring r is slots r(q-1)+1..rq; each quadrant must hold 1..10.
bool every_quadrant_holds_one_to_ten(const Board& b) {
  for (int q = 1; q <= 4; q++) {
    bool seen[11] = {};
    for (int r = 1; r <= 4; r++)
      for (int j = r * (q - 1) + 1; j <= r * q; j++) {
        int n = std::atoi(b[r][j].c_str());
        if (n < 1 || n > 10 || seen[n]) return false;
        seen[n] = true;
      }
  }
  return true;
}

void turn(int ring, int slots, int16_t direction) {
  for (int i = 0; i < slots; i++) Rotate_quad(direction, (int16_t)ring);
}

// The dial as the scramble found it: each ring turned back by its offset.
Board generated_arrangement() {
  Board scrambled = board();
  for (int r = 1; r <= 4; r++) turn(r, Ring_count[r], DIAL_ACW);
  Board generated = board();
  set_board(scrambled);
  return generated;
}

// The generation as the game's design gives it, from the raw draws: each
// quadrant's numbers 1..10 placed at drawn positions, a taken one giving way
// downward (1 wraps to 10), dealt to rings 1, 2, 2, 3, 3, 3, 4, 4, 4, 4.
struct Expected {
  Board generated;
  int turns[5];
  int draws;
};

Expected expected_for_seed(unsigned seed) {
  srand(seed);
  Expected e{Board(5), {}, 0};
  for (int r = 1; r <= 4; r++) e.generated[r].resize(4 * r + 1);
  auto draw = [&](int count, int first) {
    e.draws++;
    return (int)((long)rand() * count / 32768 + first);
  };
  for (int q = 1; q <= 4; q++) {
    int P[11] = {};
    for (int n = 1; n <= 10; n++) {
      int p = draw(10, 1);
      while (P[p] != 0) p = p == 1 ? 10 : p - 1;
      P[p] = n;
    }
    int p = 1;
    for (int r = 1; r <= 4; r++)
      for (int i = 1; i <= r; i++) e.generated[r][r * (q - 1) + i] = std::to_string(P[p++]);
  }
  // Scrambles that leave the dial solved are drawn again.
  for (;;) {
    for (int r = 1; r <= 4; r++) e.turns[r] = draw(3 * r, r);
    set_board(e.generated);
    for (int r = 1; r <= 4; r++) turn(r, e.turns[r], DIAL_CW);
    if (!every_quadrant_holds_one_to_ten(board())) break;
  }
  return e;
}

TEST(DialBoard, OneSlotTurnsMoveEveryNumberToTheNeighbouringSlot) {
  Board b(5);
  for (int r = 1; r <= 4; r++) {
    b[r].resize(4 * r + 1);
    for (int j = 1; j <= 4 * r; j++) b[r][j] = std::to_string((j - 1) % 10 + 1);
  }
  b[1] = {"", "7", "10", "3", "1"};
  set_board(b);

  // Clockwise: slot j+1 into slot j, so quadrant 1's number (slot 1, lower
  // right) goes to slot 4, quadrant 4 (lower left).
  Rotate_quad(DIAL_CW, 1);
  EXPECT_EQ(board()[1], (std::vector<std::string>{"", "10", "3", "1", "7"}));
  Rotate_quad(DIAL_ACW, 1);
  Rotate_quad(DIAL_ACW, 1);
  EXPECT_EQ(board()[1], (std::vector<std::string>{"", "1", "7", "10", "3"}));
  Rotate_quad(DIAL_CW, 1);
  EXPECT_EQ(board(), b);

  for (int r = 1; r <= 4; r++) {
    for (int16_t direction : {DIAL_CW, DIAL_ACW}) {
      turn(r, 4 * r - 1, direction);
      EXPECT_NE(board(), b) << "ring " << r << " one slot short of a full turn";
      turn(r, 1, direction);
      EXPECT_EQ(board(), b) << "ring " << r << ", a full turn, direction " << direction;
    }
    turn(r, 1, DIAL_CW);
    EXPECT_EQ(board()[r].back(), b[r][1]) << "ring " << r;
    for (int other = 1; other <= 4; other++) {
      if (other == r) continue;
      EXPECT_EQ(board()[other], b[other]) << "only ring " << r << " turns";
    }
    turn(r, 1, DIAL_ACW);
    EXPECT_EQ(board(), b);
  }
  // Any other direction value turns clockwise.
  Rotate_quad(5, 2);
  Rotate_quad(DIAL_ACW, 2);
  EXPECT_EQ(board(), b);
}

TEST(DialBoard, NewDialsFollowTheDrawsAndStartScrambled) {
  int rescrambled = 0;
  for (unsigned seed = 1; seed <= 400; seed++) {
    Expected e = expected_for_seed(seed);
    srand(seed);
    Dial_num_init2();
    int after = rand();
    srand(seed);
    for (int i = 0; i < e.draws; i++) rand();
    EXPECT_EQ(after, rand()) << "seed " << seed << ": " << e.draws << " draws";
    if (e.draws > 44) rescrambled++;

    for (int r = 1; r <= 4; r++) {
      EXPECT_EQ(Ring_count[r], e.turns[r]) << "seed " << seed << " ring " << r;
      EXPECT_GE(Ring_count[r], r);
      EXPECT_LE(Ring_count[r], 4 * r - 1);
    }
    EXPECT_EQ(generated_arrangement(), e.generated) << "seed " << seed;
    EXPECT_TRUE(every_quadrant_holds_one_to_ten(e.generated));
    EXPECT_FALSE(every_quadrant_holds_one_to_ten(board())) << "seed " << seed << " starts solved";
    EXPECT_EQ(Check_dial(), 0) << "seed " << seed;
  }
  EXPECT_GT(rescrambled, 0) << "the sample holds no dial that had to be scrambled again";
}

// Seeds whose first scramble turns the rings by whole quarter turns of the
// dial, found from the draws alone.
TEST(DialBoard, AScrambleThatLeavesTheDialSolvedIsDrawnAgain) {
  int found = 0;
  for (unsigned seed = 1; seed <= 30000 && found < 3; seed++) {
    srand(seed);
    for (int i = 0; i < 40; i++) rand();
    int t[5];
    for (int r = 1; r <= 4; r++) t[r] = (int)((long)rand() * 3 * r / 32768 + r);
    int k = t[1];
    if (t[2] != 2 * k || t[3] != 3 * k || t[4] != 4 * k) continue;
    found++;
    srand(seed);
    Dial_num_init2();
    EXPECT_EQ(Check_dial(), 0) << "seed " << seed;
    EXPECT_FALSE(Ring_count[1] == k && Ring_count[2] == 2 * k && Ring_count[3] == 3 * k && Ring_count[4] == 4 * k);
    EXPECT_TRUE(every_quadrant_holds_one_to_ten(generated_arrangement())) << "seed " << seed;
  }
  EXPECT_EQ(found, 3) << "no seed among the first 30000 scrambles to a quarter turn";
}

TEST(DialBoard, AlikeQuadrantsStaySolvedButTheScrambleStillEnds) {
  const char* alike[11] = {"", "4", "9", "1", "10", "2", "7", "3", "8", "6", "5"};
  Board b(5);
  for (int r = 1; r <= 4; r++) b[r].resize(4 * r + 1);
  for (int q = 1; q <= 4; q++) {
    int p = 1;
    for (int r = 1; r <= 4; r++)
      for (int i = 1; i <= r; i++) b[r][r * (q - 1) + i] = alike[p++];
  }
  set_board(b);
  srand(99);
  Scramble_dial();
  EXPECT_EQ(Check_dial(), 1);
  for (int r = 1; r <= 4; r++) {
    EXPECT_GE(Ring_count[r], r);
    EXPECT_LE(Ring_count[r], 4 * r - 1);
  }
  EXPECT_EQ(generated_arrangement(), b);
}

TEST(DialBoard, CheckAcceptsEverySolvedArrangementAndNothingElse) {
  srand(2024);
  Dial_num_init2();
  const Board generated = generated_arrangement();

  struct Case {
    int turns[5];
    int16_t direction;
    const char* what;
  } cases[] = {
      {{0, 0, 0, 0, 0}, DIAL_CW, "the generated arrangement"},
      {{0, 1, 2, 3, 4}, DIAL_CW, "a quarter turn clockwise"},
      {{0, 2, 4, 6, 8}, DIAL_CW, "half a turn"},
      {{0, 3, 6, 9, 12}, DIAL_CW, "three quarters"},
      {{0, 1, 2, 3, 4}, DIAL_ACW, "a quarter turn anticlockwise"},
      {{0, 1, 0, 0, 0}, DIAL_CW, "ring 1 alone"},
      {{0, 0, 0, 0, 1}, DIAL_ACW, "ring 4 alone"},
      {{0, 1, 2, 3, 5}, DIAL_CW, "ring 4 one slot past a quarter turn"},
      {{0, 2, 4, 6, 7}, DIAL_CW, "ring 4 one slot short of half a turn"},
  };
  for (const Case& c : cases) {
    set_board(generated);
    for (int r = 1; r <= 4; r++) turn(r, c.turns[r], c.direction);
    EXPECT_EQ(Check_dial(), every_quadrant_holds_one_to_ten(board()) ? 1 : 0) << c.what;
    if (c.turns[1] * 2 == c.turns[2] && c.turns[1] * 4 == c.turns[4]) {
      EXPECT_EQ(Check_dial(), 1) << c.what;
    }
  }

  // Hand-made wrong dials: a number twice in the last quadrant only; the
  // counters carry over from quadrant to quadrant.
  set_board(generated);
  Board b = generated;
  std::swap(b[4][16], b[1][1]);  // quadrants 4 and 1 trade numbers
  set_board(b);
  EXPECT_EQ(Check_dial(), every_quadrant_holds_one_to_ten(b) ? 1 : 0);
  b = generated;
  b[4][13] = b[4][14];  // a repeat in quadrant 4, one missing there
  set_board(b);
  EXPECT_EQ(Check_dial(), 0);
  b = generated;
  b[2][3] = b[1][2];  // quadrant 2 repeats ring 1's number, misses ring 2's
  set_board(b);
  EXPECT_EQ(Check_dial(), 0);
}

TEST(DialBoard, NumbersAreDecimalTextInCellsOfEight) {
  srand(5);
  Dial_num_init2();
  for (int r = 1; r <= 4; r++)
    for (int j = 1; j <= 4 * r; j++) {
      std::string s = N[r][j];
      EXPECT_TRUE(s.size() == 1 ? s[0] >= '1' && s[0] <= '9' : s == "10") << r << "/" << j << " '" << s << "'";
      EXPECT_EQ(Slot_number((int16_t)r, (int16_t)j), std::atoi(s.c_str()));
    }
  EXPECT_EQ(N[0][0][0], '\0');
  EXPECT_EQ(N[1][5][0], '\0') << "slots past 4r are never used";
}

// The hand-placed points lie within a few pixels of the ellipses (0.775 as
// high as wide) at the sector's angles: a mistyped value shows up here.
TEST(DialGeometry, SpokesRunAcrossTheirRingsBandAtTheSectorsAngles) {
  Dial_geometry();
  for (int r = 1; r <= 4; r++)
    for (int s = 1; s <= r; s++)
      for (int k = 0; k <= 4; k++) {
        double angle = (4 * (s - 1) + k) * (std::numbers::pi / 2) / (4 * r);
        auto near = [&](int end, double rx) {
          double x = rx * std::cos(angle), y = 0.775 * rx * std::sin(angle);
          return std::hypot(MLX[end][r][s][k] - x, MLY[end][r][s][k] - y) <= 3.5;
        };
        std::string where = "ring " + std::to_string(r) + " sector " + std::to_string(s) + " k " + std::to_string(k);
        EXPECT_TRUE(near(1, 40 * r - 1)) << where << " outer " << MLX[1][r][s][k] << "," << MLY[1][r][s][k];
        if (r == 1) {
          EXPECT_TRUE(MLX[0][1][s][k] == 0 && MLY[0][1][s][k] == 0) << where;
        } else {
          EXPECT_TRUE(near(0, 40 * r - 39)) << where << " inner " << MLX[0][r][s][k] << "," << MLY[0][r][s][k];
        }
        if (s < r && k == 4)
          for (int end = 0; end < 2; end++) {
            EXPECT_EQ(MLX[end][r][s][4], MLX[end][r][s + 1][0]) << where;
            EXPECT_EQ(MLY[end][r][s][4], MLY[end][r][s + 1][0]) << where;
          }
      }
  for (int r = 1; r <= 4; r++) {
    EXPECT_EQ(MLY[1][r][1][0], 0) << "sub-step 0 of sector 1 is the horizontal axis";
    EXPECT_EQ(MLX[1][r][r][4], 0) << "sub-step 4 of the last sector is the vertical axis";
  }
}

}  // namespace dial10_board_test
}  // namespace qv
