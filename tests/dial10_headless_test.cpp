// Vuzo 10 from the whole program, headless: the dump while it is played, a
// dial turned back and checked, ranked with its solver's name into QV1.SAV on
// several seeds, and giving up down to the menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_json.h"
#include "headless_png.h"
#include "support/headless_run.h"
#include "support/save_file_check.h"

namespace dial10_headless_test {

namespace json = qvtest::json;
using qvtest::name;
using qvtest::read_dump;
using qvtest::run_script;

// Waits are in milliseconds. The click at 480, 132 picks Vuzo 10 from the menu, and dial_of
// confirms it by finding game 3 in phase "playing".
constexpr const char* OPEN_VUZO10 = "wait 300\nclick 480 132\nwait 400\n";
constexpr const char* CLICK_CHECK = "click 500 335\n";
constexpr const char* CLICK_QUIT = "click 590 335\n";
// Both tables are indexed by ring number 1..4, so entry 0 is only filler. A click there turns that
// ring one slot anticlockwise and lowers its offset by one.
const int LEFT_X[5] = {0, 85, 75, 75, 85};
const int RING_Y[5] = {0, 97, 132, 167, 202};

using Rings = std::vector<std::vector<int>>;  // [ring 0..3][slot 0..4r-1]

Rings rings_of(const json::Value& v) {
  Rings g;
  for (const json::Value& ring : v.array) {
    g.emplace_back();
    for (const json::Value& n : ring.array) g.back().push_back((int)n.integer());
  }
  return g;
}

// Each quadrant (r slots of every ring r) holds 1..10.
bool solved(const Rings& g) {
  for (int q = 0; q < 4; q++) {
    // A quadrant has 1 + 2 + 3 + 4 = 10 slots and 0x7FE has just bits 1..10 set. A repeated number
    // therefore leaves some bit clear, and a number outside 1..10 sets an extra one; either way
    // the comparison fails.
    unsigned seen = 0;
    for (int r = 1; r <= 4; r++)
      for (int i = 0; i < r; i++) seen |= 1u << g[r - 1][r * q + i];
    if (seen != 0x7FEu) return false;
  }
  return true;
}

Rings turned_back(Rings g, const std::vector<int>& offset) {
  for (int r = 1; r <= 4; r++) {
    std::vector<int> c(4 * r);
    // An anticlockwise turn moves the number in slot j to j + 1, wrapping at 4r. In ring 2 with
    // offset 3, index 6 goes to (6 + 3) % 8 = 1.
    for (int j = 0; j < 4 * r; j++) c[(j + offset[r - 1]) % (4 * r)] = g[r - 1][j];
    g[r - 1] = c;
  }
  return g;
}

class Vuzo10Headless : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(qvtest::binary())) << qvtest::binary(); }

  // The dial a seed gives, from a first run's dump; offsets in r..4r-1.
  json::Value dial_of(unsigned seed) {
    std::string dump = name("dial.json");
    qvtest::Outcome run =
        run_script(std::string(OPEN_VUZO10) + "dump " + dump + "\n", {"--seed", std::to_string(seed)});
    EXPECT_EQ(run.status, 0) << run.err;
    json::Value v = read_dump(dump);
    EXPECT_EQ(v["game"].integer(), 3);
    const json::Value& d = v["vuzo10"];
    EXPECT_EQ(d["phase"].string, "playing");
    EXPECT_EQ(d["rings"].array.size(), 4u);
    EXPECT_EQ(d["offsets"].array.size(), 4u);
    // The EXPECT checks above do not stop the function, so the loop is also bounded by the number
    // of rings the dump really holds.
    for (size_t r = 1; r <= 4 && r <= d["rings"].array.size(); r++) {
      EXPECT_EQ(d["rings"][r - 1].array.size(), 4 * r);
      EXPECT_GE(d["offsets"][r - 1].integer(), (int)r);
      EXPECT_LE(d["offsets"][r - 1].integer(), 4 * (int)r - 1);
    }
    return v;
  }

  static std::vector<int> offsets_of(const json::Value& v) {
    std::vector<int> o;
    for (const json::Value& x : v["vuzo10"]["offsets"].array) o.push_back((int)x.integer());
    return o;
  }
};

TEST_F(Vuzo10Headless, TurningEveryRingBackAndCheckingRanksTheTimeWithTheSolversName) {
  for (unsigned seed : {4u, 90u, 2027u}) {
    // Each seed must start without saved times, or an earlier seed's entry could take row 0, where
    // the new time is expected.
    std::filesystem::remove("QV1.SAV");
    json::Value start = dial_of(seed);
    // dial_of returns a value, so it cannot use ASSERT macros. Its failures are caught here,
    // before the offsets are used to build the script.
    if (HasFailure()) return;
    std::vector<int> offset = offsets_of(start);
    Rings rings = rings_of(start["vuzo10"]["rings"]);
    EXPECT_FALSE(solved(rings)) << "seed " << seed << " starts solved";
    EXPECT_TRUE(solved(turned_back(rings, offset))) << "seed " << seed;

    std::string turning = name("turning.json"), back = name("back.json"), flashing = name("flashing.json"),
                entry = name("entry.json"), menu = name("menu.json");
    std::string script = OPEN_VUZO10;
    for (int r = 1; r <= 4; r++)
      for (int i = 0; i < offset[r - 1]; i++) {
        script += "click " + std::to_string(LEFT_X[r]) + " " + std::to_string(RING_Y[r]) + "\n";
        // The first click of ring 1 is dumped 320 ms in, while the ring still turns; 320 + 280
        // keeps the usual 600 ms per click. Ring 1's offset is at least 1, so this dump is always
        // requested.
        script += r == 1 && i == 0 ? "wait 320\ndump " + turning + "\nwait 280\n" : "wait 600\n";
      }
    std::string player = "Ring" + std::to_string(seed);
    script += "dump " + back + "\n" + CLICK_CHECK + "wait 1500\ndump " + flashing + "\nwait 2500\ndump " + entry +
              "\ntype " + player + "\nkey Enter\nwait 500\ndump " + menu + "\n";
    qvtest::Outcome r = run_script(script, {"--seed", std::to_string(seed)});
    ASSERT_EQ(r.status, 0) << r.err;

    json::Value t = read_dump(turning);
    EXPECT_EQ(t["vuzo10"]["phase"].string, "turning") << "seed " << seed;
    // The offset already counts the turn while its animation is still running.
    EXPECT_EQ(t["vuzo10"]["offsets"][0].integer(), offset[0] - 1);

    json::Value b = read_dump(back);
    EXPECT_EQ(b["vuzo10"]["phase"].string, "playing");
    EXPECT_EQ(rings_of(b["vuzo10"]["rings"]), turned_back(rings, offset)) << "seed " << seed;
    for (int i = 0; i < 4; i++) EXPECT_EQ(b["vuzo10"]["offsets"][i].integer(), 0);

    EXPECT_EQ(read_dump(flashing)["vuzo10"]["phase"].string, "flashing") << "seed " << seed;

    // On the name-entry screen the dial is gone; the clock holds the time.
    json::Value e = read_dump(entry);
    EXPECT_FALSE(e.has("vuzo10")) << "seed " << seed;
    // The time is packed as minutes * 100 + seconds, the form the score table keeps: 1 and 23 give
    // 123.
    int16_t time = (int16_t)(e["clock"][0].integer() * 100 + e["clock"][1].integer());
    // The offsets add up to at least 1 + 2 + 3 + 4 = 10 clicks of 600 ms, about 6 s of play, so 5
    // leaves a little slack.
    EXPECT_GE(time, 5) << "seed " << seed;

    json::Value after = read_dump(menu);
    EXPECT_EQ(after["game"].integer(), 0);
    EXPECT_FALSE(after.has("vuzo10"));
    // Index 2 is Vuzo 10's column in the names and times of a row.
    EXPECT_EQ(after["hi_score"][0]["names"][2].string, player);
    EXPECT_EQ(after["hi_score"][0]["times"][2].integer(), time);

    SCOPED_TRACE("seed " + std::to_string(seed));
    qvtest::expect_first_time_only(qvtest::slurp("QV1.SAV"), 2, player, time);
  }
}

TEST_F(Vuzo10Headless, GivingUpTurnsToASolutionAndWaitsForAClick) {
  std::string reveal = name("reveal.json"), shown = name("shown.json"), png = name("end.png"),
              later = name("later.json");
  // At most 20 turns of 0.3 s; a key before the prompt is dropped.
  qvtest::Outcome r =
      run_script(std::string(OPEN_VUZO10) + CLICK_QUIT + "wait 400\ndump " + reveal + "\nkey x\nwait 7000\ndump " +
                     shown + "\nsnapshot " + png + "\nclick 10 10\nwait 300\ndump " + later + "\n",
                 {"--seed", "61"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_dump(reveal)["vuzo10"]["phase"].string, "reveal");
  json::Value s = read_dump(shown);
  EXPECT_EQ(s["vuzo10"]["phase"].string, "reveal") << "still waiting after the key";
  // The rings may stop at a solution that is a quarter turn or more away from the generated
  // arrangement, so only solvedness is asked for. The offsets read 0 in either case.
  EXPECT_TRUE(solved(rings_of(s["vuzo10"]["rings"])));
  for (int i = 0; i < 4; i++) EXPECT_EQ(s["vuzo10"]["offsets"][i].integer(), 0);

  qvtest::StoredPng p = qvtest::read_stored_png(png);
  ASSERT_TRUE(p.ok);
  // Samples the top edge (y 290) and bottom edge (y 310) of the frame in colour 15, white, from
  // corner to corner.
  for (int x = 240; x <= 400; x += 40) {
    EXPECT_EQ(p.at(x, 290), 15) << "the prompt's frame at " << x;
    EXPECT_EQ(p.at(x, 310), 15);
  }
  // The counted area lies strictly inside the frame, so its white pixels come from the prompt's
  // text and not from the border.
  int white = 0;
  for (int y = 295; y <= 305; y++)
    for (int x = 250; x <= 390; x++) white += p.at(x, y) == 15;
  EXPECT_GT(white, 100) << "CLICK TO CONTINUE";

  json::Value l = read_dump(later);
  EXPECT_EQ(l["game"].integer(), 0);
  EXPECT_FALSE(l.has("vuzo10"));
}

}  // namespace dial10_headless_test
