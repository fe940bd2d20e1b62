// Dizu 9's board: generation from a fixed sequence of draws (their order,
// their scaling, the planted blocks and their shifts, overlaps), the target
// rule on boards with known answers, and the invariants over many boards.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "find9/find9.h"
#include "toolkit/kit.h"

namespace qv {
namespace find9_board_test {

// rand hands out this sequence; draws past its end are counted and read 0.
std::vector<int> stream;
size_t taken = 0;
int next_draw() { return taken < stream.size() ? stream[taken++] : (taken++, 0); }

// The lowest and the highest raw draw that rand() x n / 32768 turns into v.
int low_raw(int n, int v) { return (v * 32768 + n - 1) / n; }
int high_raw(int n, int v) { return ((v + 1) * 32768 - 1) / n; }

struct Block {
  int cc, cr, sc, sr;
};

// The draws of one board: background values column by column, the number
// of blocks, then each block's centre and shifts. Even squares and the
// first blocks take the lowest raw draw of their value, the rest the
// highest, so a scaling off by one or a 16-bit product shows.
std::vector<int> draws_for(const std::vector<int>& background, int planted, const std::vector<Block>& blocks) {
  std::vector<int> d;
  for (size_t k = 0; k < background.size(); k++)
    d.push_back(k % 2 ? high_raw(9, background[k] - 1) : low_raw(9, background[k] - 1));
  d.push_back(high_raw(10, planted - 5));
  for (size_t i = 0; i < blocks.size(); i++) {
    auto raw = i % 2 ? high_raw : low_raw;
    d.push_back(raw(14, blocks[i].cc - 1));
    d.push_back(raw(9, blocks[i].cr - 1));
    d.push_back(raw(3, blocks[i].sc));
    d.push_back(raw(3, blocks[i].sr));
  }
  return d;
}

// A block as the player sees it: rows top to bottom, columns left to right.
using Grid = int[3][3];

class NineBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& column : FIND9)
      for (int16_t& v : column) v = -7;  // outside the board this must stay
    taken = 0;
    set_rand_source(next_draw);
  }
  void TearDown() override { set_rand_source(nullptr); }

  void generate(const std::vector<int>& draws) {
    stream = draws;
    taken = 0;
    Make_nine();
  }

  static void expect_block(const Block& b, const Grid& g) {
    for (int dr = -1; dr <= 1; dr++)
      for (int dc = -1; dc <= 1; dc++)
        EXPECT_EQ(FIND9[b.cc + dc][b.cr + dr], g[dr + 1][dc + 1])
            << "block at (" << b.cc << "," << b.cr << ") shifts " << b.sc << b.sr << ", square " << dc << "," << dr;
  }

  static void expect_outside_untouched() {
    for (int c = 0; c < 30; c++)
      for (int r = 0; r < 30; r++) {
        if (c < NINE_COLUMNS && r < NINE_ROWS) continue;
        ASSERT_EQ(FIND9[c][r], -7) << c << "," << r;
      }
  }

  static std::vector<std::pair<int, int>> targets() {
    std::vector<std::pair<int, int>> t;
    for (int16_t c = 0; c < NINE_COLUMNS; c++)
      for (int16_t r = 0; r < NINE_ROWS; r++)
        if (Target_square(c, r)) t.push_back({c, r});
    return t;
  }
};

TEST_F(NineBoard, FixedDrawsGiveTheBackgroundColumnByColumnAndEachShiftItsOwnBlock) {
  std::vector<int> background;
  for (int k = 0; k < 176; k++) background.push_back(k % 9 + 1);
  // Apart from one another, in the corners and the middle.
  struct Case {
    Block b;
    Grid g;
  } cases[] = {
      {{1, 1, 0, 0}, {{1, 4, 7}, {2, 5, 8}, {3, 6, 9}}},   // column by column from the top left
      {{14, 9, 2, 2}, {{5, 8, 2}, {6, 9, 3}, {4, 7, 1}}},  // bottom-right corner of the board
      {{7, 5, 1, 2}, {{8, 2, 5}, {9, 3, 6}, {7, 1, 4}}},  {{4, 8, 2, 0}, {{4, 7, 1}, {5, 8, 2}, {6, 9, 3}}},
      {{11, 2, 0, 1}, {{3, 6, 9}, {1, 4, 7}, {2, 5, 8}}},
  };
  std::vector<Block> blocks;
  for (const Case& c : cases) blocks.push_back(c.b);
  generate(draws_for(background, 5, blocks));

  EXPECT_EQ(taken, 176u + 1 + 5 * 4) << "one draw a square, one for the count, four a block";
  for (const Case& c : cases) expect_block(c.b, c.g);
  for (int c = 0; c < NINE_COLUMNS; c++)
    for (int r = 0; r < NINE_ROWS; r++) {
      bool in_block = false;
      for (const Block& b : blocks) in_block |= std::abs(c - b.cc) <= 1 && std::abs(r - b.cr) <= 1;
      if (!in_block) {
        EXPECT_EQ(FIND9[c][r], (c * 11 + r) % 9 + 1) << c << "," << r;
      }
    }
  expect_outside_untouched();
}

TEST_F(NineBoard, EveryShiftPairPlantsOneToNineOnce) {
  for (int sc = 0; sc < 3; sc++)
    for (int sr = 0; sr < 3; sr++) {
      SetUp();
      Block b{8, 5, sc, sr};
      generate(draws_for(std::vector<int>(176, 9), 5, std::vector<Block>(5, b)));
      int seen[10] = {0};
      for (int c = 7; c <= 9; c++)
        for (int r = 4; r <= 6; r++) seen[FIND9[c][r]]++;
      for (int v = 1; v <= 9; v++) EXPECT_EQ(seen[v], 1) << "shifts " << sc << sr << " value " << v;
      EXPECT_TRUE(Target_square(8, 5));
    }
}

TEST_F(NineBoard, TheHighestDrawsPlantFourteenBlocksInTheLastCornerWithoutOverflow) {
  std::vector<int> draws(176, 32767);
  draws.push_back(32767);                                   // 14 blocks
  for (int i = 0; i < 14 * 4; i++) draws.push_back(32767);  // centre (14, 9), shifts 2, 2
  generate(draws);

  EXPECT_EQ(taken, 176u + 1 + 14 * 4);
  expect_block({14, 9, 2, 2}, {{5, 8, 2}, {6, 9, 3}, {4, 7, 1}});
  EXPECT_EQ(FIND9[12][8], 9);
  EXPECT_EQ(FIND9[0][0], 9);
  expect_outside_untouched();
  EXPECT_EQ(targets(), (std::vector<std::pair<int, int>>{{14, 9}}));
}

TEST_F(NineBoard, ALaterBlockOverwritesTheSharedSquares) {
  // Four blocks round (5,5) column by column, then one round (6,5) shifted.
  std::vector<Block> blocks(4, Block{5, 5, 0, 0});
  blocks.push_back({6, 5, 1, 1});
  generate(draws_for(std::vector<int>(176, 9), 5, blocks));

  expect_block({6, 5, 1, 1}, {{9, 3, 6}, {7, 1, 4}, {8, 2, 5}});
  EXPECT_EQ(FIND9[4][4], 1);  // the first block's left column survives
  EXPECT_EQ(FIND9[4][5], 2);
  EXPECT_EQ(FIND9[4][6], 3);
  EXPECT_EQ(targets(), (std::vector<std::pair<int, int>>{{6, 5}})) << "the earlier block lost its nine numbers";
}

TEST_F(NineBoard, TargetsOnBoardsWithKnownAnswers) {
  // Every 3x3 window of this board holds each (c mod 3, r mod 3) once: all
  // 14 x 9 interior squares are targets and no border square is.
  for (int c = 0; c < NINE_COLUMNS; c++)
    for (int r = 0; r < NINE_ROWS; r++) FIND9[c][r] = (int16_t)(c % 3 * 3 + r % 3 + 1);
  auto all = targets();
  EXPECT_EQ(all.size(), 126u);
  for (auto [c, r] : all) EXPECT_TRUE(c >= 1 && c <= 14 && r >= 1 && r <= 9) << c << "," << r;

  // One changed square spoils exactly the nine windows that hold it.
  FIND9[5][5] = (int16_t)(FIND9[5][5] % 9 + 1);
  all = targets();
  EXPECT_EQ(all.size(), 126u - 9);
  for (auto [c, r] : all) EXPECT_TRUE(std::abs(c - 5) > 1 || std::abs(r - 5) > 1) << c << "," << r;

  // In the corner the window reaches the board's last column and row.
  ASSERT_TRUE(Target_square(14, 9));
  FIND9[13][9] = FIND9[15][10];
  EXPECT_FALSE(Target_square(14, 9));
  EXPECT_TRUE(Target_square(14, 7));
}

TEST_F(NineBoard, ManyRandomBoardsKeepTheirInvariants) {
  std::mt19937 generator(20261222);
  std::uniform_int_distribution<int> raw(0, 32767);
  for (int board = 0; board < 2000; board++) {
    SetUp();
    std::vector<int> draws(176 + 1 + 14 * 4);
    for (int& d : draws) d = raw(generator);
    generate(draws);

    int planted = draws[176] * 10 / 32768 + 5;
    ASSERT_EQ(taken, 176u + 1 + planted * 4) << "board " << board;
    for (int c = 0; c < NINE_COLUMNS; c++)
      for (int r = 0; r < NINE_ROWS; r++) ASSERT_TRUE(FIND9[c][r] >= 1 && FIND9[c][r] <= 9) << board;
    expect_outside_untouched();
    const int* last = &draws[176 + 1 + (planted - 1) * 4];
    int16_t cc = (int16_t)(last[0] * 14 / 32768 + 1), cr = (int16_t)(last[1] * 9 / 32768 + 1);
    ASSERT_TRUE(Target_square(cc, cr)) << "board " << board << ": the last block's centre";
  }
}

}  // namespace find9_board_test
}  // namespace qv
