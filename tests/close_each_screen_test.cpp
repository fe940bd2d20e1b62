// Ending the whole program headless by closing its window on every screen,
// after a time has been ranked, and a time that cannot be saved: a close
// ends at once with status 0 and the file keeps every time ranked (one
// solved but not yet at the name entry under the player's login name); a
// read-only QV1.SAV is told on the name entry, kept as it was, and the time
// stays on the board for the rest of the run, and goes into the file as
// the game ends if the file can be written by then.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_json.h"
#include "support/headless_run.h"
#include "support/save_file_check.h"
#include "support/vuzo10_solution.h"

namespace close_each_screen_test {

namespace json = qvtest::json;
using qvtest::le16;
using qvtest::name;
using qvtest::read_dump;
using qvtest::run_script;

constexpr unsigned SEED = 31;

class CloseEachScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(qvtest::binary())) << qvtest::binary();
    std::filesystem::remove("QV1.SAV");
  }

  // A Vuzo 10 game on the seed up to "Check" on the solved dial; the name
  // entry comes after its flashing.
  std::string solve_vuzo10_to_check() {
    std::string start = name("start.json");
    qvtest::Outcome r =
        run_script(std::string(qvtest::OPEN_VUZO10) + "dump " + start + "\n", {"--seed", std::to_string(SEED)});
    EXPECT_EQ(r.status, 0) << r.err;
    return qvtest::vuzo10_solved(read_dump(start));
  }
  std::string solve_vuzo10() { return solve_vuzo10_to_check() + "wait 4500\n"; }

  // QV1.SAV as a valid table whose Vuzo 10 first place is `name` at `time`.
  static void expect_file_holds(const std::string& who, int16_t time) {
    std::string file = qvtest::slurp("QV1.SAV");
    ASSERT_EQ(file.size(), 428u);
    EXPECT_EQ(file.substr(0, 4), std::string("Q&V\x01", 4));
    EXPECT_EQ(std::string(file.c_str() + 4 + 24), who) << "row 0, Vuzo 10's name";
    EXPECT_EQ(le16(file, 4 + 40), time) << "row 0, Vuzo 10's time";
    int32_t check;
    std::memcpy(&check, file.data() + 424, 4);
    EXPECT_EQ(check, 23 * 9999 + time);
  }
};

TEST_F(CloseEachScreen, AClosedWindowEndsAtOnceAndKeepsTheTimesRanked) {
  const std::string solved = solve_vuzo10();
  if (HasFailure()) return;
  const std::string ranked = name("ranked.json"), shown = name("shown.json");
  qvtest::Outcome first =
      run_script(solved + "dump " + ranked + "\ntype Ann\nkey Enter\nwait 500\n", {"--seed", std::to_string(SEED)});
  ASSERT_EQ(first.status, 0) << first.err;
  json::Value r = read_dump(ranked);
  ASSERT_TRUE(r.has("name_entry")) << "the solved dial goes to the name entry";
  const int16_t time = (int16_t)(r["clock"][0].integer() * 100 + r["clock"][1].integer());

  struct Case {
    const char* screen;
    std::string to_it;                    // from the menu after the ranking
    bool (*there)(const json::Value& d);  // the dump just before the close
  } cases[] = {
      {"menu", "", [](const json::Value& d) { return d["game"].integer() == 0 && !d.has("help"); }},
      {"page", "click 455 333\nwait 500\n", [](const json::Value& d) { return d.has("help"); }},
      {"puzzle", "click 160 132\nwait 3000\n",
       [](const json::Value& d) { return d["dari8"]["phase"].string == "playing"; }},
      {"page over a puzzle", "click 320 132\nwait 400\nclick 410 335\nwait 500\n",
       [](const json::Value& d) { return d["help"]["page"].integer() == 9; }},
      {"reveal", "click 480 132\nwait 400\nclick 590 335\nwait 8000\n",
       [](const json::Value& d) { return d["vuzo10"]["phase"].string == "reveal"; }},
      {"farewell", "click 575 333\nwait 1000\n", [](const json::Value& d) { return d["mode"].string == "text"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    std::filesystem::remove("QV1.SAV");
    qvtest::Outcome run =
        run_script(solved + "type Ann\nkey Enter\nwait 500\n" + c.to_it + "dump " + shown + "\nclose\n",
                   {"--seed", std::to_string(SEED)});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(c.there(read_dump(shown))) << "the close came on another screen";
    expect_file_holds("Ann", time);
  }

  // On the name entry itself, the name typed so far goes in with the time.
  std::filesystem::remove("QV1.SAV");
  qvtest::Outcome entry =
      run_script(solved + "type Bo\nwait 200\ndump " + shown + "\nclose\n", {"--seed", std::to_string(SEED)});
  EXPECT_EQ(entry.status, 0) << entry.err;
  EXPECT_EQ(read_dump(shown)["name_entry"]["name"].string, "Bo");
  expect_file_holds("Bo", time);
}

// Closed in the seconds between a correct check and the name entry (the
// solved dial flashing): the time goes in under the login name the
// password database gives the player, cut to the entry's ten characters.
TEST_F(CloseEachScreen, AClosedWindowBeforeTheNameEntryKeepsTheSolvedTime) {
  const std::string to_check = solve_vuzo10_to_check();
  if (HasFailure()) return;
  const std::string ranked = name("ranked.json");
  qvtest::Outcome first = run_script(to_check + "wait 4500\ndump " + ranked + "\n", {"--seed", std::to_string(SEED)});
  ASSERT_EQ(first.status, 0) << first.err;
  json::Value r = read_dump(ranked);
  ASSERT_TRUE(r.has("name_entry"));
  const int16_t time = (int16_t)(r["clock"][0].integer() * 100 + r["clock"][1].integer());
  const std::string login = qvtest::login_name();

  std::filesystem::remove("QV1.SAV");
  qvtest::Outcome run = run_script(to_check + "wait 1500\nclose\n", {"--seed", std::to_string(SEED)});
  EXPECT_EQ(run.status, 0) << run.err;
  expect_file_holds(login, time);
}

TEST_F(CloseEachScreen, ATimeThatCannotBeSavedIsToldAndStaysOnTheBoard) {
  const std::string solved = solve_vuzo10();
  if (HasFailure()) return;
  // A table on disk with one time, made read-only.
  qvtest::Outcome make = run_script(solved + "key Enter\nwait 500\n", {"--seed", std::to_string(SEED)});
  ASSERT_EQ(make.status, 0) << make.err;
  std::string old = qvtest::slurp("QV1.SAV");
  ASSERT_EQ(old.size(), 428u);
  ASSERT_EQ(chmod("QV1.SAV", 0444), 0);

  const std::string told = name("told.json"), menu = name("menu.json"), png = name("told.png");
  qvtest::Outcome run =
      run_script(solved + "type Cy\nkey Enter\nwait 300\ndump " + told + "\nsnapshot " + png + "\nwait 2000\ndump " +
                     told + ".later\nclick 320 200\nwait 500\ndump " + menu + "\n",
                 {"--seed", std::to_string(SEED)});
  EXPECT_EQ(run.status, 0) << run.err;
  json::Value t = read_dump(told);
  EXPECT_EQ(t["name_entry"]["phase"].string, "not saved");
  EXPECT_EQ(read_dump(told + ".later")["name_entry"]["phase"].string, "not saved") << "it waits for the player";
  json::Value m = read_dump(menu);
  EXPECT_EQ(m["game"].integer(), 0) << "the game goes on to the menu";
  EXPECT_FALSE(m.has("name_entry"));
  // The first run's own time is in row 0 or 1; the new one is on the board.
  bool on_board = false;
  for (int row = 0; row < 2; row++) on_board |= m["hi_score"][row]["names"][2].string == "Cy";
  EXPECT_TRUE(on_board);
  EXPECT_EQ(qvtest::slurp("QV1.SAV"), old) << "the old table is untouched";
  chmod("QV1.SAV", 0644);
}

}  // namespace close_each_screen_test
