// Dari 8's board as data: numbering, the walker's step, the values drawn,
// the chain test of a selection, and the cheapest path, which the fast
// search must find exactly as the exhaustive odometer does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "maze8/board.h"
#include "support/dari8_boards.h"
#include "toolkit/kit.h"

namespace qv {
namespace dari8_board_test {

int16_t hex(int r, int c) { return (int16_t)(r * HEX_COLS + c + 1); }

// A board from 187 digits in index order.
void set_board(const std::string& digits) {
  ASSERT_EQ(digits.size(), (size_t)HEX_COUNT);
  Hex_tables();
  for (int i = 1; i <= HEX_COUNT; i++) H_VALUE[i] = (int16_t)(digits[i - 1] - '0');
}

// A board of value `rest` with the listed hexes set to other values.
std::string board_with(int rest, const std::vector<std::pair<std::vector<int16_t>, int>>& groups) {
  std::string b((size_t)HEX_COUNT, (char)('0' + rest));
  for (const auto& [hexes, v] : groups)
    for (int16_t i : hexes) b[i - 1] = (char)('0' + v);
  return b;
}

std::vector<int16_t> row_of(int r, int from = 0, int to = HEX_COLS - 1) {
  std::vector<int16_t> v;
  for (int c = from; c <= to; c++) v.push_back(hex(r, c));
  return v;
}

std::vector<int16_t> column_of(int c, int from, int to) {
  std::vector<int16_t> v;
  for (int r = from; r <= to; r++) v.push_back(hex(r, c));
  return v;
}

struct Analysis {
  int16_t score = 0, dir = 0;
  std::vector<int16_t> path;  // start row, then the codes to the far column
  bool operator==(const Analysis&) const = default;
};

std::string show(const Analysis& a) {
  std::string s = std::to_string(a.score) + " dir " + std::to_string(a.dir) + " [";
  for (int16_t v : a.path) s += " " + std::to_string(v);
  return s + " ]";
}

// Both stages as the set-up runs them, or as the DOS program walks them.
Analysis analyse(bool literal) {
  if (literal) {
    Walk_short_paths();
    Odometer_all_paths(nullptr);
  } else {
    Check_short_paths();
    Exhaustive_paths(nullptr);
  }
  Analysis a;
  a.score = MIN_SCORE;
  a.dir = MIN_PATH_DIR;
  int16_t steps = Min_path_steps();
  EXPECT_GT(steps, 0) << "the recorded path reaches its far column";
  for (int i = 0; i <= steps; i++) a.path.push_back(MIN_PATH[i]);
  return a;
}

// The hexes a recorded path visits, and its cost, walked independently of
// the analysis.
int path_cost(const Analysis& a) {
  int16_t at = a.dir == 1 ? hex(a.path[0], 0) : hex(a.path[0], LAST_COL), back = a.dir;
  int cost = H_VALUE[at];
  for (size_t s = 1; s < a.path.size(); s++) {
    at = Step_from(at, back, a.path[s], &back);
    if (at == 0) return -1;
    cost += H_VALUE[at];
  }
  return cost;
}

std::vector<int16_t> straight_row(int r) {
  std::vector<int16_t> p{(int16_t)r};
  for (int s = 1; s <= 16; s++) p.push_back(s % 2 ? 1 : 3);
  return p;
}

TEST(Dari8Board, IndicesRowsAndColumns) {
  Hex_tables();
  struct Case {
    int16_t index, row, col;
  } cases[] = {{1, 0, 0}, {17, 0, 16}, {18, 1, 0}, {36, 2, 1}, {171, 10, 0}, {187, 10, 16}};
  for (const Case& c : cases) {
    EXPECT_EQ(Row[c.index], c.row) << c.index;
    EXPECT_EQ(Col[c.index], c.col) << c.index;
  }
  EXPECT_EQ(Row[0], 0);
  EXPECT_EQ(Col[0], 0);
}

TEST(Dari8Board, StepsInEveryDirectionAndOffTheBoard) {
  Hex_tables();
  // Code 2 goes straight on, that is opposite the back direction.
  auto step = [](int16_t from, int dir) {
    Cur_hex = from;
    Last_dir = (int16_t)(dir + 3 > 6 ? dir - 3 : dir + 3);
    int16_t to = Get_next(2);
    EXPECT_EQ(Last_dir, (int16_t)(dir + 3 > 6 ? dir - 3 : dir + 3)) << "straight on keeps the heading";
    return to;
  };
  int16_t around36[7] = {0, 18, 19, 20, 37, 53, 35};
  for (int d = 1; d <= 6; d++) EXPECT_EQ(step(36, d), around36[d]) << "from 36, direction " << d;
  EXPECT_EQ(step(1, 3), 2);
  EXPECT_EQ(step(2, 3), 0) << "up-right of an odd top hex is off the board";
  EXPECT_EQ(step(171, 5), 0);
  EXPECT_EQ(step(171, 4), 0);

  // Codes 1, 3, 1, 3, ... from column 0 walk the whole row.
  for (int r : {0, 5, 10}) {
    Cur_hex = hex(r, 0);
    Last_dir = 1;
    for (int s = 1; s <= 16; s++) {
      ASSERT_EQ(Get_next(s % 2 ? 1 : 3), hex(r, s)) << "row " << r << " step " << s;
    }
  }
  // Left turn, straight, right turn relative to the heading.
  Cur_hex = 36;
  Last_dir = 1;
  EXPECT_EQ(Get_next(1), 20);  // up-right
  Cur_hex = 36;
  Last_dir = 1;
  EXPECT_EQ(Get_next(3), 53);  // down
}

TEST(Dari8Board, NeighboursNeverWrapRoundARow) {
  Hex_tables();
  // Where the index step stays inside the board's columns it agrees with
  // the geometric neighbour; at the side edges there is none.
  for (int16_t i = 1; i <= HEX_COUNT; i++)
    for (int16_t d = 1; d <= 6; d++) {
      int16_t back = (int16_t)(d + 3 > 6 ? d - 3 : d + 3), nb;
      int16_t by_index = Step_from(i, back, 2, &nb);
      int16_t n = Neighbour(i, d);
      bool sideways_off = (Col[i] == 0 && (d == 1 || d == 6)) || (Col[i] == LAST_COL && (d == 3 || d == 4));
      if (sideways_off)
        EXPECT_EQ(n, 0) << i << " dir " << d;
      else
        EXPECT_EQ(n, by_index) << i << " dir " << d;
    }
}

TEST(Dari8Board, ValuesOneToThreeAreRare) {
  srand(12345);
  int counts[9] = {};
  const int boards = 300;
  for (int b = 0; b < boards; b++) {
    Number_hex();
    for (int i = 1; i <= HEX_COUNT; i++) {
      ASSERT_GE(H_VALUE[i], 1);
      ASSERT_LE(H_VALUE[i], 8);
      counts[H_VALUE[i]]++;
    }
  }
  const double n = boards * HEX_COUNT;
  // 3/64 each for 1..3, 11/64 each for 4..8; 56100 draws, so within 0.6 %.
  for (int v = 1; v <= 8; v++) EXPECT_NEAR(counts[v] / n, v < 4 ? 3.0 / 64 : 11.0 / 64, 0.006) << "value " << v;
  EXPECT_NEAR((counts[1] + counts[2] + counts[3]) / n, 0.14, 0.01);
}

TEST(Dari8Board, ValuesComeFromTheGeneratorsHighBitsInIndexOrder) {
  // The same seed gives the same board as the formula rand() x 8 / 32768 + 1,
  // hex 1 first, a value below 4 replaced by the next draw.
  for (unsigned seed : {1u, 77u, 31337u}) {
    srand(seed);
    int16_t want[HEX_TABLE];
    for (int i = 1; i <= HEX_COUNT; i++) {
      int v = (int)((long)rand() * 8 / 32768) + 1;
      if (v < 4) v = (int)((long)rand() * 8 / 32768) + 1;
      want[i] = (int16_t)v;
    }
    int16_t next_draw = (int16_t)rand();
    srand(seed);
    Number_hex();
    for (int i = 1; i <= HEX_COUNT; i++) ASSERT_EQ(H_VALUE[i], want[i]) << "seed " << seed << " hex " << i;
    EXPECT_EQ((int16_t)rand(), next_draw) << "no draw more or less";
  }
}

TEST(Dari8Board, AChainMustJoinColumnZeroToColumnSixteen) {
  Hex_tables();
  auto with = [](std::vector<int16_t> hexes) {
    static uint8_t sel[HEX_TABLE];
    std::memset(sel, 0, sizeof sel);
    for (int16_t i : hexes) sel[i] = 1;
    return Chain_across(sel);
  };
  auto join = [](std::vector<int16_t> a, const std::vector<int16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  std::vector<int16_t> scattered;  // one hex a column, rows far apart
  for (int c = 0; c < HEX_COLS; c++) scattered.push_back(hex(c % 2 ? 0 : 10, c));

  struct Case {
    const char* what;
    std::vector<int16_t> hexes;
    int16_t joined;
  } cases[] = {
      {"nothing", {}, 0},
      {"a straight row", row_of(4), 1},
      {"a row one hex short", row_of(4, 0, 15), 0},
      {"a row with a gap", join(row_of(4, 0, 7), row_of(4, 9)), 0},
      {"one hex a column, scattered", scattered, 0},
      {"down a column between two half rows", join(join(row_of(0, 0, 8), column_of(8, 1, 2)), row_of(2, 9)), 1},
      // Row 1's first hex is next in index to row 0's last, not a neighbour.
      {"across the end of a row", join(row_of(1, 0, 0), row_of(0, 1)), 0},
      {"a bent chain with extras", join(join(row_of(6, 0, 5), row_of(5, 5, 16)), {hex(0, 0), hex(10, 16)}), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(with(c.hexes), c.joined) << c.what;
}

// ---- The cheapest path ---------------------------------------------------

// The deep snake: row 0 to column 4, down column 5, along row 10, up
// column 10, row 0 again: 35 with 34 steps, too long to count. A middle
// road through row 5 (value 4) is the cheapest that is short enough.
std::string too_long_snake() {
  return board_with(8, {{row_of(0, 0, 4), 1},
                        {column_of(5, 1, 10), 1},
                        {row_of(10, 6, 9), 1},
                        {column_of(10, 0, 9), 1},
                        {row_of(0, 11), 1},
                        {row_of(5, 6, 9), 4}});
}

TEST(Dari8Paths, CraftedBoardsGiveTheOdometersAnswer) {
  // Only the greedy walk from the right finds the ascending diagonal of 1s:
  // from the left a tie at (10,1) sends it down-right onto (10,2).
  std::vector<int16_t> diagonal = {hex(10, 0), hex(10, 1), hex(9, 2),  hex(9, 3),  hex(8, 4),  hex(8, 5),
                                   hex(7, 6),  hex(7, 7),  hex(6, 8),  hex(6, 9),  hex(5, 10), hex(5, 11),
                                   hex(4, 12), hex(4, 13), hex(3, 14), hex(3, 15), hex(2, 16), hex(10, 2)};
  std::vector<int16_t> from_right{2, 1};
  for (int s = 2; s <= 16; s++) from_right.push_back(2);

  // The same diagonal two rows higher, with its own trap, which leads the
  // walk from the left down onto the lower diagonal: as cheap as both walks
  // from the right, and tried before them.
  std::vector<int16_t> higher;
  for (int16_t h : diagonal) higher.push_back((int16_t)(h - 2 * HEX_COLS));
  std::vector<int16_t> onto_lower{8, 1, 3, 2, 1};
  for (int s = 5; s <= 16; s++) onto_lower.push_back(2);

  std::vector<int16_t> column_step = {0, 1, 3, 1, 3, 1, 3, 1, 3, 3, 1, 2, 1, 3, 1, 3, 1, 3};

  struct Case {
    const char* what;
    std::string board;
    Analysis want;  // empty path: only compared with the odometer
  } cases[] = {
      {"a straight row cheapest", board_with(8, {{row_of(3), 2}}), {34, 1, straight_row(3)}},
      {"two equal rows: the upper", board_with(8, {{row_of(7), 2}, {row_of(3), 2}}), {34, 1, straight_row(3)}},
      {"only the greedy walk from the right", board_with(8, {{diagonal, 1}}), {17, 4, from_right}},
      {"a walk from the left as cheap as two from the right",
       board_with(8, {{diagonal, 1}, {higher, 1}}),
       {17, 1, onto_lower}},
      {"all values equal", board_with(5, {}), {85, 1, straight_row(0)}},
      {"all 1s", board_with(1, {}), {17, 1, straight_row(0)}},
      {"all 8s", board_with(8, {}), {136, 1, straight_row(0)}},
      {"a step down a column",
       board_with(8, {{row_of(0, 0, 8), 1}, {column_of(8, 1, 1), 1}, {row_of(2, 9), 1}}),
       {18, 1, column_step}},
      // The same road lower down is met later and costs the same.
      {"two equal roads: the first met",
       board_with(8, {{row_of(0, 0, 8), 1},
                      {column_of(8, 1, 1), 1},
                      {row_of(2, 9), 1},
                      {row_of(6, 0, 8), 1},
                      {column_of(8, 7, 7), 1},
                      {row_of(8, 9), 1}}),
       {18, 1, column_step}},
      {"the cheapest road too long to count", too_long_snake(), {37, 1, {}}},
      // The first of the cheapest roads from row 0 (down column 2, along
      // row 10, up column 6) is too long; one as cheap through the middle
      // row of 5s is short enough, and it is the one kept.
      {"a road as cheap as one too long",
       "11887811111111111"
       "77178818788878888"
       "77178817878887887"
       "87177818888888878"
       "87187718888878877"
       "88188718877888888"
       "78155518788887778"
       "87188818878878888"
       "88187817888878787"
       "88178818788878877"
       "88111188888887888",
       {40, 1, {}}},
  };
  for (const Case& c : cases) {
    set_board(c.board);
    Analysis literal = analyse(true);
    Analysis fast = analyse(false);
    EXPECT_EQ(fast, literal) << c.what << "\n  fast    " << show(fast) << "\n  literal " << show(literal);
    EXPECT_EQ(fast.score, c.want.score) << c.what;
    EXPECT_EQ(fast.dir, c.want.dir) << c.what;
    if (!c.want.path.empty()) {
      EXPECT_EQ(fast.path, c.want.path) << c.what << ": " << show(fast);
    }
    EXPECT_EQ(path_cost(fast), fast.score) << c.what << ": the path costs what MIN_SCORE says";
    EXPECT_LE((int)fast.path.size() - 1, MAX_PATH_STEPS) << c.what;
  }
}

TEST(Dari8Paths, RandomBoardsGiveTheOdometersAnswer) {
  // A short sample here; make bench compares 10,000 boards.
  srand(2024);
  int right_to_left = 0, longer_than_a_row = 0;
  for (int b = 0; b < 150; b++) {
    Number_hex();
    Analysis literal = analyse(true);
    Analysis fast = analyse(false);
    ASSERT_EQ(fast, literal) << "board " << b << "\n  fast    " << show(fast) << "\n  literal " << show(literal);
    ASSERT_EQ(path_cost(fast), fast.score) << "board " << b;
    right_to_left += fast.dir == 4;
    longer_than_a_row += fast.path.size() > 17;
  }
  // The sample reaches both kinds of result the quick stage cannot give.
  EXPECT_GT(right_to_left, 0);
  EXPECT_GT(longer_than_a_row, 0);
}

TEST(Dari8Paths, BoardsWhoseCheapestRoadIsTooLongGiveTheOdometersAnswer) {
  // A short sample here; make bench compares 2,000 of them.
  std::mt19937 rng(17);
  for (int b = 0; b < 200; b++) {
    qvtest::long_road_board(rng);
    Analysis literal = analyse(true);
    Analysis fast = analyse(false);
    ASSERT_EQ(fast, literal) << "board " << b << "\n  fast    " << show(fast) << "\n  literal " << show(literal);
    ASSERT_LE((int)fast.path.size() - 1, MAX_PATH_STEPS) << "board " << b;
  }
}

TEST(Dari8Paths, BothSearchesReportEachStartRowOnce) {
  static std::vector<int16_t> seen;
  auto record = [](int16_t rows_done) { seen.push_back(rows_done); };
  srand(7);
  Number_hex();
  const std::vector<int16_t> want{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (bool literal : {true, false}) {
    seen.clear();
    if (literal) {
      Walk_short_paths();
      Odometer_all_paths(record);
    } else {
      Check_short_paths();
      Exhaustive_paths(record);
    }
    EXPECT_EQ(seen, want) << (literal ? "odometer" : "fast search");
  }
}

TEST(Dari8Paths, TheQuickStageKeepsTheFirstOfEqualCandidates) {
  // Every row costs 85 and every greedy walk too: the top row stays, with
  // the codes along a row, whether the candidates are walked in full or
  // tried against the cheapest cost.
  for (bool walked : {true, false}) {
    set_board(board_with(5, {}));
    MIN_SCORE = 0;
    walked ? Walk_short_paths() : Check_short_paths();
    EXPECT_EQ(MIN_SCORE, 85) << walked;
    EXPECT_EQ(MIN_PATH_DIR, 1) << walked;
    EXPECT_EQ(MIN_PATH[0], 0) << walked;
    for (int i = 1; i <= 18; i++) EXPECT_EQ(MIN_PATH[i], i % 2 ? 1 : 3) << walked << " " << i;
    EXPECT_EQ(H_VALUE[0], OFF_BOARD_VALUE) << walked;
  }
}

TEST(Dari8Paths, TheQuickStageKeepsOnlyACandidateAsCheapAsAnyRoad) {
  // The cheapest road steps down column 8 (18); no row or greedy walk
  // comes near. Walked in full the quick stage keeps its own best; tried
  // against the cheapest cost it keeps nothing, and the exhaustive stage
  // supplies the road.
  set_board(board_with(8, {{row_of(0, 0, 8), 1}, {column_of(8, 1, 1), 1}, {row_of(2, 9), 1}}));
  Walk_short_paths();
  EXPECT_GT(MIN_SCORE, 18);
  EXPECT_LT(MIN_SCORE, OFF_BOARD_VALUE);
  Check_short_paths();
  EXPECT_EQ(MIN_SCORE, OFF_BOARD_VALUE);
  Exhaustive_paths(nullptr);
  EXPECT_EQ(MIN_SCORE, 18);
  EXPECT_EQ(MIN_PATH_DIR, 1);
  EXPECT_EQ(Min_path_steps(), 17);
}

}  // namespace dari8_board_test
}  // namespace qv
