// The whole game from the keyboard alone, headless: each puzzle chosen on
// the menu by its key, solved with the cursor's keys, checked, and its time
// ranked under the solver's name; the cursor in the dump and the snapshots
// while it shows, and gone from both when the mouse moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "headless_json.h"
#include "headless_png.h"
#include "support/dizu9_solution.h"
#include "support/headless_run.h"
#include "support/key_play.h"

namespace keys_headless_test {

namespace json = qvtest::json;
using qvtest::name;
using qvtest::read_dump;
using qvtest::run_script;

std::vector<int> integers(const json::Value& v) {
  std::vector<int> out;
  for (const json::Value& e : v.array) out.push_back((int)e.integer());
  return out;
}

// The board of a seed, read from a first run that only looks (and, for
// Dari 8, gives up to see the cheapest path), and the keys that solve it.
struct Puzzle {
  const char* name;
  const char* key;  // on the menu
  const char* field;
  int column;         // in the best-times table
  int check_wait_ms;  // from "C" to the name entry
  int key_wait_ms;    // after each key of the solution
  std::function<qvtest::Keys(unsigned seed)> solve;
  std::function<void(const json::Value& solved, const qvtest::Keys& keys)> expect_solved;
};

json::Value first_look(const std::string& script, unsigned seed) {
  std::string dump = name("look.json");
  qvtest::Outcome r = run_script(script + "dump " + dump + "\n", {"--seed", std::to_string(seed)});
  EXPECT_EQ(r.status, 0) << r.err;
  return read_dump(dump);
}

// The cheapest path, as the reveal after "Q" selects it.
std::vector<int> dari8_path(unsigned seed) {
  json::Value reveal = first_look("wait 300\nkey 1\nwait 500\nkey q\nwait 500\n", seed);
  std::vector<int> hexes = integers(reveal["dari8"]["selected"]);
  EXPECT_GE(hexes.size(), 17u) << "the reveal shows a path across";
  return hexes;
}

const Puzzle PUZZLES[] = {
    {"Dari 8", "1", "dari8", 0, 2500, 0, [](unsigned seed) { return qvtest::dari8_keys_for(dari8_path(seed)); },
     [](const json::Value& s, const qvtest::Keys&) {
       EXPECT_EQ(s["dari8"]["count"].integer(), s["dari8"]["min_score"].integer()) << "the cheapest path selected";
     }},
    {"Dizu 9", "2", "dizu9", 1, 300, 0,
     [](unsigned seed) {
       json::Value look = first_look("wait 300\nkey 2\nwait 400\n", seed);
       return qvtest::dizu9_keys(qvtest::targets_of(qvtest::grid_of(look["dizu9"]["values"])));
     },
     [](const json::Value& s, const qvtest::Keys&) {
       EXPECT_EQ(qvtest::grid_of(s["dizu9"]["marked"]), qvtest::targets_of(qvtest::grid_of(s["dizu9"]["values"])));
     }},
    {"Vuzo 10", "3", "vuzo10", 2, 3500, 600,
     [](unsigned seed) {
       json::Value look = first_look("wait 300\nkey 3\nwait 400\n", seed);
       return qvtest::vuzo10_keys(integers(look["vuzo10"]["offsets"]));
     },
     [](const json::Value& s, const qvtest::Keys&) {
       EXPECT_EQ(integers(s["vuzo10"]["offsets"]), (std::vector<int>{0, 0, 0, 0})) << "every ring turned back";
       EXPECT_EQ(s["vuzo10"]["cursor"].integer(), 4) << "the last ring turned is framed";
     }},
};

class KeysHeadless : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(qvtest::binary())) << qvtest::binary(); }
};

TEST_F(KeysHeadless, EachPuzzleIsWonFromTheMenuWithKeysAlone) {
  for (const Puzzle& p : PUZZLES)
    for (unsigned seed : {12u, 2026u}) {
      SCOPED_TRACE(std::string(p.name) + ", seed " + std::to_string(seed));
      std::filesystem::remove("QV1.SAV");
      qvtest::Keys keys = p.solve(seed);
      if (HasFailure()) return;
      std::string solved = name("solved.json"), entry = name("entry.json"), menu = name("menu.json");
      std::string script = std::string("wait 300\nkey ") + p.key + "\nwait 600\n" +
                           qvtest::key_lines(keys, p.key_wait_ms) + "wait 300\ndump " + solved + "\nkey c\nwait " +
                           std::to_string(p.check_wait_ms) + "\ndump " + entry +
                           "\ntype Kay\nkey Enter\nwait 500\ndump " + menu + "\n";
      ASSERT_EQ(script.find("click"), std::string::npos);
      qvtest::Outcome r = run_script(script, {"--seed", std::to_string(seed)});
      ASSERT_EQ(r.status, 0) << r.err;

      json::Value s = read_dump(solved);
      ASSERT_TRUE(s.has(p.field)) << "the board is up";
      ASSERT_TRUE(s[p.field].has("cursor")) << "the keys' cursor shows";
      p.expect_solved(s, keys);
      EXPECT_TRUE(read_dump(entry).has("name_entry")) << "the check took the board";
      json::Value m = read_dump(menu);
      EXPECT_EQ(m["game"].integer(), 0);
      EXPECT_EQ(m["hi_score"][0]["names"][p.column].string, "Kay");
      EXPECT_LT(m["hi_score"][0]["times"][p.column].integer(), 9999);
      EXPECT_TRUE(std::filesystem::exists("QV1.SAV"));
    }
}

// The menu's focus goes with Tab and Enter presses it; the Dari 8 cursor
// shows from the first arrow and ends on the hex it selected.
TEST_F(KeysHeadless, TheDumpFollowsTheFocusAndTheCursor) {
  std::string m0 = name("m0.json"), m1 = name("m1.json"), a = name("a.json"), b = name("b.json"), c = name("c.json");
  qvtest::Outcome r =
      run_script("wait 300\ndump " + m0 + "\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab" +
                     "\nwait 20\ndump " + m1 + "\nkey Enter\nwait 500\ndump " + a + "\nkey Right\nwait 20\ndump " + b +
                     "\nkey Right\nkey Right\nkey Down\nkey Space\nwait 50\ndump " + c + "\n",
                 {"--seed", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(read_dump(m0).has("focus"));
  EXPECT_EQ(read_dump(m1)["focus"].string, "Dari 8") << "shown on Dari 8, then round all five";
  EXPECT_FALSE(read_dump(a).has("focus")) << "a puzzle has no menu focus";
  EXPECT_FALSE(read_dump(a)["dari8"].has("cursor")) << "none before the first arrow";
  EXPECT_EQ(integers(read_dump(b)["dari8"]["cursor"]), (std::vector<int>{5, 0})) << "the first arrow shows it";
  json::Value after = read_dump(c);
  EXPECT_EQ(integers(after["dari8"]["cursor"]), (std::vector<int>{5, 2}));
  EXPECT_EQ(integers(after["dari8"]["selected"]), (std::vector<int>{5 * 17 + 2 + 1}));
}

// The cursor hides when the mouse moves, leaving the snapshot as it was
// before any key, and comes back where it was at the next arrow key.
TEST_F(KeysHeadless, TheCursorGoesWithTheMouseAndComesBackWhereItWas) {
  struct Case {
    const char* puzzle;
    const char* open;
    const char* field;
    const char* keys;
    json::Value::Type cursor_type;
  } cases[] = {
      {"Dizu 9", "key 2", "dizu9", "key Down\nkey Right\nkey Right\nkey Down\n", json::Value::Type::Array},
      {"Dari 8", "key 1", "dari8", "key Up\nkey Up\nkey Left\nkey Right\n", json::Value::Type::Array},
      {"Vuzo 10", "key 3", "vuzo10", "key 3\n", json::Value::Type::Number},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.puzzle);
    std::string none = name("none.png"), shown = name("shown.png"), gone = name("gone.png"), back = name("back.png");
    std::string shown_j = name("shown.json"), gone_j = name("gone.json"), back_j = name("back.json");
    qvtest::Outcome r =
        run_script(std::string("wait 300\n") + c.open + "\nwait 600\nsnapshot " + none + "\n" + c.keys +
                       "wait 50\nsnapshot " + shown + "\ndump " + shown_j + "\nmove 600 20\nwait 50\nsnapshot " + gone +
                       "\ndump " + gone_j + "\nkey Down\nwait 50\nsnapshot " + back + "\ndump " + back_j + "\n",
                   {"--seed", "8"});
    ASSERT_EQ(r.status, 0) << r.err;
    json::Value s = read_dump(shown_j), g = read_dump(gone_j), b = read_dump(back_j);
    ASSERT_TRUE(s[c.field].has("cursor"));
    EXPECT_EQ(s[c.field]["cursor"].type, c.cursor_type);
    EXPECT_FALSE(g[c.field].has("cursor")) << "hidden once the mouse moved";
    ASSERT_TRUE(b[c.field].has("cursor"));
    auto place = [](const json::Value& v) {
      return v.type == json::Value::Type::Array ? integers(v) : std::vector<int>{(int)v.integer()};
    };
    EXPECT_EQ(place(b[c.field]["cursor"]), place(s[c.field]["cursor"])) << "back where it was";

    // Pictures apart from the clock's digits (row 24 of the text cells).
    auto board = [](const std::string& png) {
      qvtest::StoredPng p = qvtest::read_stored_png(png);
      EXPECT_TRUE(p.ok) << png;
      p.indices.resize(std::min(p.indices.size(), (size_t)640 * 300));
      return p.indices;
    };
    EXPECT_NE(board(shown), board(none)) << "the cursor shows in the snapshot";
    EXPECT_EQ(board(gone), board(none)) << "and not once it is hidden";
    EXPECT_EQ(board(back), board(shown)) << "the same frame, back";
  }
}

}  // namespace keys_headless_test
