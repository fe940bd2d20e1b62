// Playing Dari 8 through the mouse: clicks on hexes and what they select,
// the buttons, the check's messages and pauses, a solved board ranked, the
// solution shown on "Quit".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "help/pages.h"
#include "maze8/board.h"
#include "maze8/maze8.h"
#include "maze8/screen.h"
#include "platform/host/host.h"
#include "platform/screen/screen.h"
#include "scores/hi_score.h"
#include "support/best_times.h"
#include "support/kit_extras.h"
#include "support/page_probe.h"
#include "support/scripted_backend.h"
#include "toolkit/buttons.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"
#include "toolkit/screenstore.h"

namespace qv {
namespace dari8_play_test {

constexpr int QUIT_X = 590, QUIT_Y = 335, CHECK_X = 500, CLEAR_X = 320, HELP_X = 410, BUTTON_Y = 335;

int16_t hex(int r, int c) { return (int16_t)(r * HEX_COLS + c + 1); }
int label_x(int16_t i) { return Anchor_x(Col[i]) + 19; }
int label_y(int16_t i) { return Anchor_y(Row[i], Col[i]) + 1; }

// What the board shows: the hexes whose interior is colour 11, read where
// the check reads it, 5 pixels inside the left corner.
std::set<int16_t> shown_selected() {
  std::set<int16_t> s;
  for (int16_t i = 1; i <= HEX_COUNT; i++)
    if (screen::pixels[Anchor_y(Row[i], Col[i])][Anchor_x(Col[i]) + 5] == 11) s.insert(i);
  return s;
}

// The same fact read where the clear used to read it, 3 pixels below the
// label point, clear of the digit.
std::set<int16_t> shown_selected_below_label() {
  std::set<int16_t> s;
  for (int16_t i = 1; i <= HEX_COUNT; i++)
    if (screen::pixels[Anchor_y(Row[i], Col[i]) + 4][Anchor_x(Col[i]) + 19] == 11) s.insert(i);
  return s;
}

std::set<int16_t> held_selected() {
  std::set<int16_t> s;
  for (int16_t i = 1; i <= HEX_COUNT; i++)
    if (H_SELECTED[i]) s.insert(i);
  return s;
}

int value_sum(const std::set<int16_t>& hexes) {
  int sum = 0;
  for (int16_t i : hexes) sum += H_VALUE[i];
  return sum;
}

// The hexes of the recorded cheapest path, walked from its start.
std::vector<int16_t> min_path_hexes() {
  std::vector<int16_t> hexes;
  int16_t at = MIN_PATH_DIR == 1 ? hex(MIN_PATH[0], 0) : hex(MIN_PATH[0], LAST_COL), back = MIN_PATH_DIR;
  hexes.push_back(at);
  for (int s = 1; s <= Min_path_steps(); s++) hexes.push_back(at = Step_from(at, back, MIN_PATH[s], &back));
  return hexes;
}

class Dari8Play : public ::testing::Test {
 protected:
  qvtest::ScriptedBackend backend;
  qvtest::BackendScope scope{backend};
  unsigned seed = 11;

  void SetUp() override {
    qvtest::enter_graphics();
    static unsigned char store[SCREENSTORE_SIZE];
    Screenstore = store;
    Button_data();
    std::remove(SAVE_FILE_NAME);
    qvtest::empty_best_times();
    Game = GAME_MENU;
  }

  // Builds the board the game will build from `seed`, so that a test knows
  // its values and cheapest path before it schedules clicks.
  void preview(unsigned s) {
    seed = s;
    srand(s);
    XOFF = 85;
    YOFF = 40;
    Number_hex();
    Check_short_paths();
    Exhaustive_paths(nullptr);
  }

  // The first seed from `from` whose cheapest path has direction dir.
  void preview_direction(int16_t dir, unsigned from = 1) {
    for (unsigned s = from;; s++) {
      preview(s);
      if (MIN_PATH_DIR == dir) return;
    }
  }

  int16_t play() {
    srand(seed);
    return Hex_path();
  }

  // A quick click in the middle of a hex's label point.
  void click_hex(int64_t ms, int16_t i) { backend.click(ms, label_x(i), label_y(i)); }
  // Gives up at ms and clicks the solution away a second later.
  void give_up(int64_t ms) {
    backend.click(ms, QUIT_X, QUIT_Y);
    backend.click(ms + 1000, 320, 200);
  }
};

struct Seen {
  std::set<int16_t> selected;
  int score = 0;
};

TEST_F(Dari8Play, ClicksSelectAndUnselectHexesAndOnlyHexes) {
  preview(11);
  const int16_t a = hex(3, 4), c = hex(6, 8), d = hex(5, 6);

  // A pixel of c's digit, where the walk down has to pass the colour 8.
  int digit_x = -1, digit_y = -1;
  {
    char text[4];
    qvtest::drawn_alone(0, 0, 639, 349, [&] {
      settextjustify(1, 1);
      settextstyle(0, 0, 1);
      setcolor(8);
      outtextxy(label_x(c), label_y(c), itoa(H_VALUE[c], text, 10));
      for (int y = 0; y < 350 && digit_x < 0; y++)
        for (int x = 0; x < 640 && digit_x < 0; x++)
          if (screen::pixels[y][x] == 8) digit_x = x, digit_y = y;
    });
    ASSERT_GE(digit_x, 0);
  }
  // A colour-8 line from the press point to the bottom of the screen.
  backend.at(20, [] {
    for (int y = 300; y < 350; y++) putpixel(636, y, 8);
  });

  struct Click {
    const char* what;
    int x, y;
    std::set<int16_t> after;
  } clicks[] = {
      {"a hex's label point", label_x(a), label_y(a), {a}},
      {"a digit's pixel", digit_x, digit_y, {a, c}},
      {"the selected hex again", label_x(a), label_y(a), {c}},
      {"an outline drawn at start-up", label_x(hex(8, 2)), Anchor_y(9, 2) - 10, {c}},
      {"the background", 20, 20, {c}},
      {"the count panel", 120, 315, {c}},
      {"the title", 140, 290, {c}},
      {"near a hex's left corner", Anchor_x(Col[d]) + 4, Anchor_y(Row[d], Col[d]), {c}},
      {"colour 8 down to the bottom of the screen", 636, 300, {c}},
      {"the digit again", digit_x, digit_y, {}},
  };
  std::vector<Seen> seen(std::size(clicks));
  for (size_t k = 0; k < std::size(clicks); k++) {
    int64_t t = 100 + 150 * (int64_t)k;
    backend.click(t, clicks[k].x, clicks[k].y);
    backend.at(t + 120, [&, k] { seen[k] = {shown_selected(), SCORE}; });
  }
  give_up(2000);
  EXPECT_EQ(play(), 2);

  for (size_t k = 0; k < std::size(clicks); k++) {
    EXPECT_EQ(seen[k].selected, clicks[k].after) << clicks[k].what;
    EXPECT_EQ(seen[k].score, value_sum(clicks[k].after)) << clicks[k].what;
  }
}

TEST_F(Dari8Play, AClickOnASharedEdgeTogglesTheHexWhoseColourWasRead) {
  preview(11);
  const int16_t a = hex(3, 4), below = hex(4, 4);
  const int edge_x = label_x(a), bottom_edge = Anchor_y(3, 4) + 10, top_edge = Anchor_y(3, 4) - 10;

  struct Step {
    const char* what;
    int y;
    std::set<int16_t> after;
  } steps[] = {
      {"select the hex", label_y(a), {a}},
      // Its outline is now colour 8: the colour is read from the hex below.
      {"its bottom edge", bottom_edge, {a, below}},
      {"its bottom edge again", bottom_edge, {a}},
      // Nearer the label point of the hex above, but the colour read is its own.
      {"its top edge", top_edge, {}},
  };
  std::vector<Seen> seen(std::size(steps));
  for (size_t k = 0; k < std::size(steps); k++) {
    backend.click(100 + 150 * (int64_t)k, edge_x, steps[k].y);
    backend.at(220 + 150 * (int64_t)k, [&, k] { seen[k] = {shown_selected(), SCORE}; });
  }
  give_up(1000);
  play();

  for (size_t k = 0; k < std::size(steps); k++) {
    EXPECT_EQ(seen[k].selected, steps[k].after) << steps[k].what;
    EXPECT_EQ(seen[k].score, value_sum(steps[k].after)) << steps[k].what;
  }
}

TEST_F(Dari8Play, AfterAnyClicksTheCountIsTheSumOfTheHexesShownSelected) {
  preview(23);
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> x(80, 560), y(20, 260);
  const int clicks = 200;
  int wrong = 0, changes = 0;
  int last = 0;
  for (int k = 0; k < clicks; k++) {
    backend.click(100 + 120 * (int64_t)k, x(rng), y(rng));
    backend.at(200 + 120 * (int64_t)k, [&] {
      wrong += SCORE != value_sum(shown_selected());
      changes += SCORE != last;
      last = SCORE;
    });
  }
  give_up(100 + 120 * clicks + 100);
  play();
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(changes, clicks / 2) << "most random clicks land on a hex";
}

TEST_F(Dari8Play, ClearUnselectsEverythingAndTheClockRunsOn) {
  preview(11);
  std::vector<int16_t> picks = {hex(0, 0), hex(5, 5), hex(10, 16), hex(2, 9)};
  for (size_t k = 0; k < picks.size(); k++) click_hex(100 + 100 * (int64_t)k, picks[k]);
  Seen before_clear, after_clear;
  int clock_before = 0, clock_after = 0;
  backend.at(1000, [&] {
    before_clear = {shown_selected(), SCORE};
    clock_before = Bonus_time_min * 60 + Bonus_time_sec;
  });
  backend.click(1100, CLEAR_X, BUTTON_Y);
  backend.at(4500, [&] {
    after_clear = {shown_selected(), SCORE};
    clock_after = Bonus_time_min * 60 + Bonus_time_sec;
  });
  give_up(5000);
  play();

  EXPECT_EQ(before_clear.selected.size(), picks.size());
  EXPECT_TRUE(after_clear.selected.empty());
  EXPECT_EQ(after_clear.score, 0);
  EXPECT_GE(clock_after - clock_before, 3) << "the clock keeps running";
}

// The message area as one drawing of these texts on a clear background.
qvtest::Pixels message(const std::vector<std::tuple<int, int, int, const char*>>& texts, int l, int t, int r, int b) {
  return qvtest::drawn_alone(205, 285, 480, 315, [&] {
    settextjustify(1, 1);
    settextstyle(0, 0, 1);
    for (auto& [colour, x, y, text] : texts) {
      setcolor(colour);
      outtextxy(x, y, text);
    }
    setcolor(15);
    if (l >= 0) rectangle(l, t, r, b);
  });
}

TEST_F(Dari8Play, FailedChecksShowTheirMessageForTheirPauseAndPlayGoesOn) {
  preview(11);
  std::vector<int16_t> path = min_path_hexes();
  // The cheapest hex of every column: cheaper than any path, but no chain.
  std::vector<int16_t> scattered;
  for (int c = 0; c < HEX_COLS; c++) {
    int16_t best = hex(0, c);
    for (int r = 1; r < HEX_ROWS; r++)
      if (H_VALUE[hex(r, c)] < H_VALUE[best]) best = hex(r, c);
    scattered.push_back(best);
  }
  // The path itself and the whole of row 10 besides: too high.
  std::vector<int16_t> too_high = path;
  for (int c = 0; c < HEX_COLS; c++)
    if (std::find(path.begin(), path.end(), hex(10, c)) == path.end()) too_high.push_back(hex(10, c));
  int over = value_sum(std::set<int16_t>(too_high.begin(), too_high.end())) - MIN_SCORE;
  std::string over_text = std::to_string(over);

  std::vector<int16_t> short_path(path.begin(), path.end() - 1);  // stops in column 15

  const auto incomplete = message({{15, 320, 300, "Incomplete path"}}, 220, 290, 420, 310);
  const auto high =
      message({{11, 440, 300, over_text.c_str()}, {15, 313, 300, "Your path is too high by"}}, 210, 290, 470, 310);
  struct Case {
    const char* what;
    std::vector<int16_t> select;
    const qvtest::Pixels* shown;
    int pause_ms;
  } cases[] = {
      {"nothing selected", {}, &incomplete, 800},
      {"the cheapest hex of each column", scattered, &incomplete, 800},
      {"a path one column short", short_path, &incomplete, 800},
      {"a complete path too high", too_high, &high, 2100},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    qvtest::ScriptedBackend own;
    qvtest::BackendScope own_scope{own};
    std::vector<int16_t> pick = c.select;
    for (size_t k = 0; k < pick.size(); k++) own.click(100 + 80 * (int64_t)k, label_x(pick[k]), label_y(pick[k]));
    const int64_t check_at = 100 + 80 * (int64_t)pick.size() + 200;
    Seen before, after;
    qvtest::Pixels during, just_before_end, after_area;
    int clock_at_start = 0, clock_at_end = 0;
    own.at(check_at - 50, [&] { before = {shown_selected(), SCORE}; });
    own.click(check_at, CHECK_X, BUTTON_Y);
    // The press animation takes about 190 ms; then the message stands.
    own.at(check_at + 250, [&] {
      during = qvtest::region(205, 285, 480, 315);
      clock_at_start = Bonus_time_min * 60 + Bonus_time_sec;
    });
    own.at(check_at + 190 + c.pause_ms - 20, [&] {
      just_before_end = qvtest::region(205, 285, 480, 315);
      clock_at_end = Bonus_time_min * 60 + Bonus_time_sec;
    });
    own.at(check_at + 190 + c.pause_ms + 100, [&] {
      after_area = qvtest::region(205, 285, 480, 315);
      after = {shown_selected(), SCORE};
    });
    own.click(check_at + c.pause_ms + 1500, QUIT_X, QUIT_Y);
    own.click(check_at + c.pause_ms + 2500, 320, 200);
    srand(seed);
    EXPECT_EQ(Hex_path(), 2);

    EXPECT_EQ(during, *c.shown);
    EXPECT_EQ(just_before_end, *c.shown) << "still shown at the end of its pause";
    EXPECT_EQ(after_area, qvtest::Pixels(after_area.size(), 0)) << "erased afterwards";
    EXPECT_EQ(after.selected, before.selected);
    EXPECT_EQ(after.score, before.score);
    EXPECT_EQ(clock_at_end, clock_at_start) << "the clock stands still during the message";
    EXPECT_EQ(hi_score[0].best_time[0], NO_TIME) << "a failed check ranks nothing";
  }
}

TEST_F(Dari8Play, TheCheapestPathSelectedWinsAndIsRanked) {
  preview(11);
  std::vector<int16_t> path = min_path_hexes();
  for (size_t k = 0; k < path.size(); k++) click_hex(100 + 80 * (int64_t)k, path[k]);
  const int64_t check_at = 100 + 80 * (int64_t)path.size() + 1500;
  int16_t game_then = -1, score_then = -1;
  int time_then = -1;
  qvtest::Pixels during;
  backend.at(check_at - 20, [&] {
    game_then = Game;
    score_then = SCORE;
  });
  backend.click(check_at, CHECK_X, BUTTON_Y);
  backend.at(check_at + 1000, [&] {
    during = qvtest::region(205, 285, 480, 315);
    time_then = Bonus_time_min * 100 + Bonus_time_sec;
  });
  // The name-entry screen comes after the 2000 ms pause.
  backend.type(check_at + 2600, "Ann");
  backend.key(check_at + 2700, 13);
  EXPECT_EQ(play(), 2);

  EXPECT_EQ(game_then, GAME_DARI8);
  EXPECT_EQ(score_then, MIN_SCORE);
  EXPECT_EQ(during, message({{15, 320, 300, "CORRECT !!"}}, -1, 0, 0, 0));
  EXPECT_STREQ(hi_score[0].best_name[0], "Ann");
  EXPECT_EQ(hi_score[0].best_time[0], time_then);
  EXPECT_GT(time_then, 0);
  EXPECT_EQ(hi_score[0].best_time[1], NO_TIME) << "only Dari 8's column";
  EXPECT_EQ(Dump_dari8_phase, DARI8_OFF);
}

TEST_F(Dari8Play, ACheckTooHighCarriesSixtySecondsIntoTheMinutesAndNeverMakesARankableTime) {
  // Past 99 minutes the clock's seconds run on unwrapped; a "too high"
  // check folds 60 of them into the minutes. The reading it leaves can lie
  // above the clock's own cap; it must stay unrankable, never wrap.
  struct Case {
    const char* what;
    int16_t min, sec;  // the clock as the check is clicked
    int16_t want_min, want_sec;
    bool ranks;
  } cases[] = {
      {"an ordinary time", 5, 30, 5, 30, true},
      {"99 minutes 75 seconds", 99, 75, 100, 15, false},
      {"at the clock's cap", 99, 32767 - 9900, 100, 32767 - 9900 - 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    qvtest::ScriptedBackend own;
    qvtest::BackendScope own_scope{own};
    preview(11);
    std::vector<int16_t> path = min_path_hexes();
    int16_t extra = 0;
    for (int col = 0; col < HEX_COLS && extra == 0; col++)
      if (std::find(path.begin(), path.end(), hex(10, col)) == path.end()) extra = hex(10, col);
    ASSERT_NE(extra, 0);

    int64_t t = 100;
    for (int16_t i : path) own.click(t += 80, label_x(i), label_y(i));
    own.click(t += 80, label_x(extra), label_y(extra));
    const int64_t check_at = t + 300;
    own.at(check_at - 20, [&] {
      Bonus_time_min = c.min;
      Bonus_time_sec = c.sec;
    });
    own.click(check_at, CHECK_X, BUTTON_Y);
    int16_t min_after = -1, sec_after = -1;
    own.at(check_at + 190 + 2100 + 100, [&] {
      min_after = Bonus_time_min;
      sec_after = Bonus_time_sec;
    });
    own.click(check_at + 2600, label_x(extra), label_y(extra));  // the cheapest path alone
    own.click(check_at + 2800, CHECK_X, BUTTON_Y);
    own.type(check_at + 5400, "Ann");
    own.key(check_at + 5500, 13);
    srand(seed);
    EXPECT_EQ(Hex_path(), 2);

    EXPECT_EQ(min_after, c.want_min);
    // The polling after the pause may count one second more.
    EXPECT_GE(sec_after, c.want_sec);
    EXPECT_LE(sec_after, c.want_sec + 1);
    if (c.ranks) {
      EXPECT_STREQ(hi_score[0].best_name[0], "Ann");
      EXPECT_GE(hi_score[0].best_time[0], c.min * 100 + c.sec);
      EXPECT_LE(hi_score[0].best_time[0], c.min * 100 + c.sec + 5);
    } else {
      EXPECT_EQ(hi_score[0].best_time[0], NO_TIME);
      EXPECT_FALSE(std::ifstream(SAVE_FILE_NAME).good()) << "nothing written";
    }
  }
}

TEST_F(Dari8Play, QuitShowsTheCheapestPathAndRanksNothing) {
  for (int16_t dir : {1, 4}) {
    SCOPED_TRACE(dir == 1 ? "left to right" : "right to left");
    SetUp();
    qvtest::ScriptedBackend own;
    qvtest::BackendScope own_scope{own};
    preview_direction(dir);
    std::vector<int16_t> path = min_path_hexes();
    std::set<int16_t> path_set(path.begin(), path.end());
    int16_t far_end = path.back();

    // The player's own selection, which the reveal clears.
    own.click(100, label_x(hex(0, 3)), label_y(hex(0, 3)));
    own.click(200, label_x(hex(10, 12)), label_y(hex(10, 12)));
    // As on DOS (--dos), where play never reads the keyboard: a key waiting
    // before Quit is discarded and ends nothing.
    host::dos = true;
    own.key(300, 'x');
    own.click(400, QUIT_X, QUIT_Y);
    Seen revealed;
    qvtest::Pixels box;
    int16_t phase = -1;
    int clock_at_reveal = 0, clock_later = 0;
    own.at(1000, [&] {
      revealed = {shown_selected(), SCORE};
      box = qvtest::region(205, 285, 480, 315);
      phase = Dump_dari8_phase;
      clock_at_reveal = Bonus_time_min * 60 + Bonus_time_sec;
    });
    own.at(4000, [&] { clock_later = Bonus_time_min * 60 + Bonus_time_sec; });
    own.click(4100, 320, 200);
    srand(seed);
    EXPECT_EQ(Hex_path(), 2);

    EXPECT_EQ(revealed.selected, path_set);
    EXPECT_EQ(Col[far_end], dir == 1 ? LAST_COL : 0) << "drawn up to the far column and no further";
    EXPECT_EQ(revealed.score, MIN_SCORE);
    EXPECT_EQ(phase, DARI8_REVEAL);
    EXPECT_EQ(box, message({{15, 320, 300, "CLICK TO CONTINUE"}}, 240, 290, 400, 310));
    EXPECT_EQ(clock_later, clock_at_reveal) << "the clock stands still during the reveal";
    EXPECT_GE(own.now(), 4100) << "only the click ended the wait";
    EXPECT_EQ(hi_score[0].best_time[0], NO_TIME);
    EXPECT_FALSE(std::ifstream(SAVE_FILE_NAME).good()) << "nothing written";
  }
}

TEST_F(Dari8Play, HelpOpensThePageAndLeavesTheBoardAsItWas) {
  // The press that closes the page is held on; wherever it lands (on the
  // board, or where "Check" or "Quit" lie) it is no click of its own.
  struct Case {
    const char* what;
    int x, y;
  } cases[] = {
      {"on the board", 300, 150},
      {"on Check", CHECK_X, BUTTON_Y},
      {"on Quit", QUIT_X, QUIT_Y},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    qvtest::ScriptedBackend own;
    qvtest::BackendScope own_scope{own};
    preview(11);
    own.click(100, label_x(hex(4, 4)), label_y(hex(4, 4)));
    qvtest::Pixels board_before, board_after, message_area;
    int16_t first_screen = 0, second_screen = 0, phase = -1;
    Seen before, after;
    own.at(300, [&] {
      board_before = qvtest::region(80, 20, 560, 260);
      before = {shown_selected(), SCORE};
    });
    own.click(400, HELP_X, BUTTON_Y);
    own.at(1000, [&] { first_screen = Dump_help_screen; });
    // Over the panel: the page's text, then its demonstration.
    own.click(1200, 300, 150);
    own.at(1400, [&] { second_screen = Dump_help_screen; });
    own.click(1600, c.x, c.y, 300);
    own.at(2300, [&] {
      board_after = qvtest::region(80, 20, 560, 260);
      message_area = qvtest::region(205, 285, 480, 315);
      after = {shown_selected(), SCORE};
      phase = Dump_dari8_phase;
    });
    own.click(3000, QUIT_X, QUIT_Y);
    own.click(4000, 320, 200);
    srand(seed);
    EXPECT_EQ(Hex_path(), 2);

    EXPECT_EQ(first_screen, 1);
    EXPECT_EQ(second_screen, 2);
    EXPECT_EQ(phase, DARI8_PLAYING) << "still playing: nothing given up";
    EXPECT_EQ(message_area, qvtest::Pixels(message_area.size(), 0)) << "no check ran";
    EXPECT_EQ(board_after, board_before);
    EXPECT_EQ(after.selected, before.selected);
    EXPECT_EQ(after.score, before.score);
  }
}

// The selection lives in H_SELECTED and on the screen. Whatever the player
// does (clicks anywhere, on shared edges, "Clear", a failed "Check", "Quit"
// and its reveal), the hexes held, the hexes shown at either probe point and
// the count all agree.
TEST_F(Dari8Play, TheSelectionHeldAndTheSelectionShownNeverDisagree) {
  preview(23);
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> x(80, 560), y(20, 260);
  int checks = 0, scheduled = 0, nonempty = 0;
  std::vector<std::string> wrong;
  auto compare = [&](const char* when) {
    return [&, when] {
      checks++;
      std::set<int16_t> held = held_selected();
      nonempty += !held.empty();
      if (held != shown_selected() || held != shown_selected_below_label() || SCORE != value_sum(held))
        wrong.push_back(when);
    };
  };
  int64_t t = 100;
  auto click = [&](int px, int py, const char* when) {
    backend.click(t, px, py);
    backend.at(t + 120, compare(when));
    scheduled++;
    t += 150;
  };
  for (int k = 0; k < 120; k++) click(x(rng), y(rng), "a random click");
  // Every edge two hexes of a column share, on a column with some selected.
  for (int r = 0; r < HEX_ROWS - 1; r += 2) click(label_x(hex(r, 6)), label_y(hex(r, 6)), "a hex");
  for (int r = 0; r < HEX_ROWS - 1; r++) click(label_x(hex(r, 6)), Anchor_y(r, 6) + 10, "a shared edge");
  click(CLEAR_X, BUTTON_Y, "Clear");
  for (int k = 0; k < 40; k++) click(x(rng), y(rng), "a click after Clear");
  backend.click(t, CHECK_X, BUTTON_Y);
  backend.at(t + 3000, compare("a failed Check"));
  scheduled++;
  t += 3100;
  backend.click(t, QUIT_X, QUIT_Y);
  backend.at(t + 500, compare("the reveal"));
  scheduled++;
  backend.click(t + 1000, 320, 200);
  play();

  EXPECT_EQ(checks, scheduled);
  EXPECT_GT(nonempty, scheduled / 2) << "most of the time something is selected";
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " disagreements, the first after " << wrong.front();
}

// The press rule reads the screen: wherever a press lands on a board with
// a scattered selection, the hex it toggles and the colour it read agree
// with what H_SELECTED holds for that hex.
TEST_F(Dari8Play, EveryPressReadsTheStateTheSelectionHolds) {
  preview(31);
  cleardevice();
  settextjustify(1, 1);
  settextstyle(0, 0, 1);
  setcolor(8);
  Draw_hex_patt();
  std::mt19937 rng(3);
  for (int16_t i = 1; i <= HEX_COUNT; i++)
    if (rng() % 3 == 0) Show_hex(i);
  ASSERT_FALSE(held_selected().empty());

  int toggling = 0, disagree = 0, first_x = -1, first_y = -1;
  for (int16_t py = 20; py < 265; py++)
    for (int16_t px = 75; px < 560; px++) {
      int16_t shown = -1, index = Hex_under_press(px, py, &shown);
      if (index == 0) continue;
      toggling++;
      if (shown != H_SELECTED[index] && disagree++ == 0) first_x = px, first_y = py;
    }
  EXPECT_GT(toggling, 50000) << "most of the board toggles a hex";
  EXPECT_EQ(disagree, 0) << "first at (" << first_x << ", " << first_y << ")";
}

}  // namespace dari8_play_test
}  // namespace qv
