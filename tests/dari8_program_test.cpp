// Dari 8 played through the whole program, headless: a board solved with
// its cheapest path and the name entered, as QV1.SAV then holds it (or
// closed before the name entry); a board given up, which ranks nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "headless_json.h"
#include "support/headless_run.h"
#include "support/save_file_check.h"

namespace dari8_program_test {

namespace json = qvtest::json;
using qvtest::name, qvtest::read_dump, qvtest::run_script;

constexpr const char* OPEN_DARI8 = "wait 300\nclick 160 132\nwait 500\n";
constexpr const char* QUIT_MENU_AND_FAREWELL = "click 575 333\nwait 20000\n";

// The label point of hex index i (row by row from 1), where a click selects it.
std::string click_hex(int64_t i) {
  int r = (int)(i - 1) / 17, c = (int)(i - 1) % 17;
  int x = 104 + 27 * c, y = (c % 2 ? 36 : 46) + 20 * r;
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 100\n";
}

std::vector<int64_t> integers(const json::Value& array) {
  std::vector<int64_t> v;
  for (const json::Value& e : array.array) v.push_back(e.integer());
  return v;
}

class Dari8Program : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(qvtest::binary())) << qvtest::binary();
    std::filesystem::remove("QV1.SAV");
  }

  // Opens Dari 8 with the seed, gives up, and returns what the dump showed
  // while playing and during the reveal.
  std::pair<json::Value, json::Value> give_up(const std::string& seed, const std::string& before_quit = "") {
    std::string playing = name("playing.json"), reveal = name("reveal.json");
    auto r =
        run_script(std::string(OPEN_DARI8) + "dump " + playing + "\n" + before_quit + "click 590 335\nwait 500\ndump " +
                       reveal + "\nclick 320 200\nwait 500\n" + QUIT_MENU_AND_FAREWELL,
                   {"--seed", seed});
    EXPECT_EQ(r.status, 0) << r.err;
    return {read_dump(playing), read_dump(reveal)};
  }
};

TEST_F(Dari8Program, TheCheapestPathWinsAndTheNameGoesIntoTheFile) {
  auto [playing, reveal] = give_up("31");
  const json::Value& board = playing["dari8"];
  ASSERT_EQ(board["phase"].string, "playing");
  ASSERT_EQ(board["values"].array.size(), 187u);
  EXPECT_EQ(board["count"].integer(), 0);
  EXPECT_TRUE(board["selected"].array.empty());
  EXPECT_EQ(playing["game"].integer(), 1);
  const int64_t target = board["min_score"].integer();
  const size_t path_hexes = board["min_path"].array.size();  // start row, then one code a step
  ASSERT_GE(path_hexes, 17u);

  // The reveal selects exactly the path: its hexes cost the target.
  ASSERT_EQ(reveal["dari8"]["phase"].string, "reveal");
  std::vector<int64_t> path = integers(reveal["dari8"]["selected"]);
  ASSERT_EQ(path.size(), path_hexes);
  int64_t cost = 0;
  for (int64_t i : path) cost += board["values"][(size_t)(i - 1)].integer();
  EXPECT_EQ(cost, target);
  EXPECT_EQ(reveal["dari8"]["count"].integer(), target);

  // The same seed builds the same board: select those hexes and check.
  std::string selected = name("selected.json"), correct = name("correct.png"), after = name("after.json");
  std::string script = OPEN_DARI8;
  for (int64_t i : path) script += click_hex(i);
  script += "dump " + selected + "\nclick 500 335\nwait 1000\nsnapshot " + correct +
            "\nwait 2000\ntype Ann\nkey Enter\nwait 500\ndump " + after + "\n" + QUIT_MENU_AND_FAREWELL;
  auto r = run_script(script, {"--seed", "31"});
  ASSERT_EQ(r.status, 0) << r.err;

  json::Value before_check = read_dump(selected);
  EXPECT_EQ(integers(before_check["dari8"]["values"]), integers(board["values"]));
  EXPECT_EQ(integers(before_check["dari8"]["selected"]), path);
  EXPECT_EQ(before_check["dari8"]["count"].integer(), target);

  // Back on the menu with the time ranked first.
  json::Value menu = read_dump(after);
  EXPECT_EQ(menu["game"].integer(), 0);
  EXPECT_FALSE(menu.has("dari8"));
  const int64_t time = menu["clock"][0].integer() * 100 + menu["clock"][1].integer();
  EXPECT_GT(time, 0);
  EXPECT_EQ(menu["hi_score"][0]["names"][0].string, "Ann");
  EXPECT_EQ(menu["hi_score"][0]["times"][0].integer(), time);
  EXPECT_EQ(menu["hi_score"][0]["times"][1].integer(), 9999);

  qvtest::expect_first_time_only(qvtest::slurp("QV1.SAV"), 0, "Ann", (int)time);
}

// Closed during the two seconds "CORRECT !!" stands, before the name entry:
// the time goes in all the same, under the player's login name.
TEST_F(Dari8Program, AClosedWindowDuringCorrectKeepsTheTime) {
  auto [playing, reveal] = give_up("31");
  std::string script = OPEN_DARI8, during = name("during.json");
  for (int64_t i : integers(reveal["dari8"]["selected"])) script += click_hex(i);
  auto r = run_script(script + "click 500 335\nwait 1000\ndump " + during + "\nclose\n", {"--seed", "31"});
  ASSERT_EQ(r.status, 0) << r.err;
  json::Value d = read_dump(during);
  EXPECT_FALSE(d.has("name_entry")) << "closed before the name entry";
  qvtest::expect_first_time_only(qvtest::slurp("QV1.SAV"), 0, qvtest::login_name(),
                                 (int)(d["clock"][0].integer() * 100 + d["clock"][1].integer()));
}

TEST_F(Dari8Program, GivingUpShowsThePathAndRanksNothing) {
  auto [playing, reveal] = give_up("8", click_hex(1) + click_hex(100));
  EXPECT_EQ(reveal["dari8"]["count"].integer(), playing["dari8"]["min_score"].integer());
  std::set<int64_t> shown;
  for (int64_t i : integers(reveal["dari8"]["selected"])) shown.insert(i);
  EXPECT_EQ(shown.size(), playing["dari8"]["min_path"].array.size());
  EXPECT_FALSE(std::filesystem::exists("QV1.SAV"));

  std::string menu = name("menu.json");
  auto r =
      run_script(std::string(OPEN_DARI8) + click_hex(5) + "click 590 335\nwait 500\nclick 320 200\nwait 500\ndump " +
                     menu + "\n" + QUIT_MENU_AND_FAREWELL,
                 {"--seed", "8"});
  ASSERT_EQ(r.status, 0) << r.err;
  json::Value v = read_dump(menu);
  EXPECT_EQ(v["game"].integer(), 0);
  EXPECT_FALSE(v.has("dari8"));
  for (int row = 0; row < 8; row++) EXPECT_EQ(v["hi_score"][row]["times"][0].integer(), 9999);
  EXPECT_FALSE(std::filesystem::exists("QV1.SAV"));
}

}  // namespace dari8_program_test
