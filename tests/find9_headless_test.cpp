// Dizu 9 from the whole program, headless: the dump while it is played, a
// solved board ranked with its solver's name into QV1.SAV on several seeds,
// the failed-check penalty on the clock, and the give-up screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_json.h"
#include "support/dizu9_solution.h"
#include "support/headless_run.h"
#include "support/save_file_check.h"

namespace find9_headless_test {

namespace json = qvtest::json;
using qvtest::name;
using qvtest::read_dump;
using qvtest::run_script;

// Each script fragment ends in a newline, so fragments can be joined in any order. Waits are in
// milliseconds of the virtual clock.
constexpr const char* OPEN_DIZU9 = "wait 300\nclick 320 132\nwait 400\n";
constexpr const char* CLICK_CHECK = "click 500 335\n";
constexpr const char* CLICK_QUIT = "click 590 335\n";

using qvtest::clicks_on;
using qvtest::Grid;
using qvtest::grid_of;
using qvtest::targets_of;

// The board a seed gives, read from the dump of a first run.
Grid board_of(unsigned seed) {
  std::string dump = name("board.json");
  qvtest::Outcome r = run_script(std::string(OPEN_DIZU9) + "dump " + dump + "\n", {"--seed", std::to_string(seed)});
  EXPECT_EQ(r.status, 0) << r.err;
  json::Value v = read_dump(dump);
  // The dump gives 2 for "game" while Dizu 9 is on and 0 once the program is back at the menu,
  // which the later tests look for.
  EXPECT_EQ(v["game"].integer(), 2);
  EXPECT_EQ(v["dizu9"]["phase"].string, "playing");
  Grid values = grid_of(v["dizu9"]["values"]);
  // Dumped grids are row first, 11 rows of 16, the other way round from FIND9[column][row].
  EXPECT_EQ(values.size(), 11u);
  for (const auto& row : values) {
    EXPECT_EQ(row.size(), 16u);
    for (int x : row) EXPECT_TRUE(x >= 1 && x <= 9) << x;
  }
  EXPECT_EQ(grid_of(v["dizu9"]["marked"]), Grid(11, std::vector<int>(16, 0)));
  return values;
}

class Dizu9Headless : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a missing program is reported
  // once instead of as a string of script failures.
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(qvtest::binary())) << qvtest::binary(); }
};

TEST_F(Dizu9Headless, MarkingTheTargetsAndCheckingRanksTheTimeWithTheSolversName) {
  for (unsigned seed : {3u, 77u, 2026u}) {
    // Each seed starts without a save file; a time left by the seed before could outrank this one
    // or stand beside it in the table.
    std::filesystem::remove("QV1.SAV");
    Grid values = board_of(seed);
    // board_of returns a value, so it can only use EXPECT and carries on after a failure; stop
    // here before targets are worked out from a bad board.
    if (HasFailure()) return;
    Grid targets = targets_of(values);
    std::string player = "Seed" + std::to_string(seed);
    std::string marked = name("marked.json"), entry = name("entry.json"), menu = name("menu.json");
    // The second run uses the same seed, so the targets found from the first run's dump fit the
    // board being clicked.
    qvtest::Outcome r = run_script(std::string(OPEN_DIZU9) + "wait 2000\n" + clicks_on(targets) + "wait 100\ndump " +
                                       marked + "\n" + CLICK_CHECK + "wait 300\ndump " + entry + "\ntype " + player +
                                       "\nkey Enter\nwait 500\ndump " + menu + "\n",
                                   {"--seed", std::to_string(seed)});
    ASSERT_EQ(r.status, 0) << r.err;

    json::Value m = read_dump(marked);
    EXPECT_EQ(m["dizu9"]["values"].array.size(), 11u);
    EXPECT_EQ(grid_of(m["dizu9"]["marked"]), targets) << "seed " << seed;

    // On the name-entry screen the board is gone; the clock holds the time.
    json::Value e = read_dump(entry);
    EXPECT_FALSE(e.has("dizu9")) << "seed " << seed;
    // Times are ranked as minutes x 100 + seconds, so 1:05 becomes 105; the clock is put in that
    // form to compare with the table and the save file.
    int16_t t = (int16_t)(e["clock"][0].integer() * 100 + e["clock"][1].integer());
    EXPECT_GE(t, 3) << "seed " << seed;

    json::Value after = read_dump(menu);
    EXPECT_EQ(after["game"].integer(), 0);
    EXPECT_FALSE(after.has("dizu9"));
    // Row 0 is first place; column 1 is Dizu 9's, although its "game" number is 2.
    EXPECT_EQ(after["hi_score"][0]["names"][1].string, player);
    EXPECT_EQ(after["hi_score"][0]["times"][1].integer(), t);

    SCOPED_TRACE("seed " + std::to_string(seed));
    qvtest::expect_first_time_only(qvtest::slurp("QV1.SAV"), 1, player, t);
  }
}

TEST_F(Dizu9Headless, AFailedCheckAtFiftyEightSecondsLeavesTheClockPastOneMinute) {
  std::string before = name("before.json"), after = name("after.json");
  // The clock ticks on the virtual clock's whole seconds: 0:58 at 58.5 s.
  qvtest::Outcome r = run_script(std::string("wait 300\nclick 320 132\nwait 58170\ndump ") + before + "\n" +
                                     CLICK_CHECK + "wait 2300\ndump " + after + "\n",
                                 {"--seed", "5"});
  ASSERT_EQ(r.status, 0) << r.err;
  json::Value b = read_dump(before), a = read_dump(after);
  EXPECT_EQ(b["clock"][0].integer(), 0);
  EXPECT_EQ(b["clock"][1].integer(), 58);
  // 0:58 + 2 is 1:00 (not 0:60), and the first look after the pause ticks.
  EXPECT_EQ(a["clock"][0].integer(), 1);
  EXPECT_EQ(a["clock"][1].integer(), 1);
  EXPECT_EQ(a["dizu9"]["phase"].string, "playing");
}

TEST_F(Dizu9Headless, GivingUpShowsTheSolutionUntilAClick) {
  Grid values = board_of(9);
  if (HasFailure()) return;
  Grid targets = targets_of(values);
  Grid wrong(11, std::vector<int>(16, 0));
  // The two corners can never be targets, since no 3x3 block fits round them, so these marks
  // always differ from the solution.
  wrong[0][0] = wrong[10][15] = wrong[5][7] = 1;
  std::string reveal = name("reveal.json"), later = name("later.json"), png = name("reveal.png");
  qvtest::Outcome r = run_script(std::string(OPEN_DIZU9) + clicks_on(wrong) + CLICK_QUIT + "wait 300\ndump " + reveal +
                                     "\nsnapshot " + png + "\nwait 5000\nclick 10 10\nwait 300\ndump " + later + "\n",
                                 {"--seed", "9"});
  ASSERT_EQ(r.status, 0) << r.err;
  json::Value v = read_dump(reveal);
  EXPECT_EQ(v["dizu9"]["phase"].string, "reveal");
  // The player's wrong marks must be gone: the reveal replaces them with the solution and does not
  // add to them.
  EXPECT_EQ(grid_of(v["dizu9"]["marked"]), targets);
  json::Value l = read_dump(later);
  EXPECT_EQ(l["game"].integer(), 0);
  EXPECT_FALSE(l.has("dizu9"));
}

}  // namespace find9_headless_test
