// Away and back, from the whole program headless: in each puzzle the clock
// stops and a cover hides the board while the window is away ("focus out"),
// stays after "focus in" until a click or a key that does nothing else, and
// the screen comes back exactly; at most a second is gained or lost per
// pause; --dos-clock counts the time away; screens without a running clock
// stay as they are; a held button is let go when the focus goes; Vuzo 10's
// clock runs while the press that closed its instruction page is held.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_json.h"
#include "headless_png.h"
#include "support/headless_run.h"

namespace away_headless_test {

namespace json = qvtest::json;
using qvtest::name;
using qvtest::read_dump;
using qvtest::run_script;

// The cover's panel, edge included; the rest of the page is colour 0.
constexpr int PANEL_L = 219, PANEL_T = 124, PANEL_R = 421, PANEL_B = 226;

struct Puzzle {
  const char* key;   // its field in the dump
  int game;          // Game while it is played
  const char* open;  // from start-up to its board, ticking
  int act_x, act_y;  // a click there would change the board
};
const Puzzle PUZZLES[] = {
    {"dari8", 1, "wait 300\nclick 160 132\nwait 1500\n", 158, 46},  // a hex of column 2
    {"dizu9", 2, "wait 300\nclick 320 132\nwait 400\n", 155, 85},   // square (2, 2)
    {"vuzo10", 3, "wait 300\nclick 480 132\nwait 400\n", 85, 97},   // "Ring One" anticlockwise
};

bool same(const json::Value& a, const json::Value& b) {
  if (a.type != b.type || a.b != b.b || a.number != b.number || a.string != b.string) return false;
  if (a.array.size() != b.array.size() || a.object.size() != b.object.size()) return false;
  for (size_t i = 0; i < a.array.size(); i++)
    if (!same(a.array[i], b.array[i])) return false;
  for (const auto& [k, v] : a.object)
    if (!b.has(k) || !same(v, b[k])) return false;
  return true;
}

int seconds(const json::Value& dump) { return (int)(dump["clock"][0].integer() * 60 + dump["clock"][1].integer()); }
bool paused(const json::Value& dump) { return dump["paused"].type == json::Value::Type::Bool && dump["paused"].b; }

qvtest::StoredPng png(const std::string& path) {
  qvtest::StoredPng p = qvtest::read_stored_png(path);
  EXPECT_TRUE(p.ok && p.width == 640 && p.height == 350) << path;
  return p;
}

class AwayHeadless : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(qvtest::binary())) << qvtest::binary(); }
};

TEST_F(AwayHeadless, EachPuzzleIsCoveredWhileAwayAndComesBackExactlyOnAClickThatDoesNothing) {
  std::vector<uint8_t> first_cover;
  for (const Puzzle& p : PUZZLES) {
    SCOPED_TRACE(p.key);
    auto f = [&](const char* what) { return name(std::string(p.key) + "-" + what); };
    std::string script = std::string(p.open) + "wait 2000\nsnapshot " + f("before.png") + "\ndump " + f("before.json") +
                         "\nfocus out\nwait 20\nsnapshot " + f("cover.png") + "\ndump " + f("cover.json") +
                         "\nwait 120000\ndump " + f("away.json") + "\nfocus in\nwait 1500\nsnapshot " + f("back.png") +
                         "\ndump " + f("back.json") + "\nclick " + std::to_string(p.act_x) + " " +
                         std::to_string(p.act_y) + "\nsnapshot " + f("restored.png") + "\ndump " + f("restored.json") +
                         "\nwait 3000\ndump " + f("later.json") + "\n";
    qvtest::Outcome r = run_script(script, {"--seed", "20"});
    ASSERT_EQ(r.status, 0) << r.err;

    json::Value before = read_dump(f("before.json")), cover = read_dump(f("cover.json"));
    json::Value away = read_dump(f("away.json")), back = read_dump(f("back.json"));
    json::Value restored = read_dump(f("restored.json")), later = read_dump(f("later.json"));
    ASSERT_TRUE(before.has(p.key));
    EXPECT_FALSE(paused(before));
    for (const json::Value* d : {&cover, &away, &back}) {
      EXPECT_TRUE(paused(*d));
      EXPECT_EQ((*d)["game"].integer(), p.game);
      EXPECT_FALSE(d->has(p.key)) << "under the cover the board is not on show";
    }
    EXPECT_EQ(seconds(away), seconds(cover)) << "two minutes away count nothing";
    EXPECT_EQ(seconds(back), seconds(cover));
    EXPECT_FALSE(paused(restored));
    EXPECT_EQ(seconds(restored), seconds(before));
    // The closing click acted on nothing, then or later.
    ASSERT_TRUE(later.has(p.key));
    EXPECT_TRUE(same(later[p.key], before[p.key])) << "the board changed";
    int counted = seconds(later) - seconds(before);
    EXPECT_LE(std::abs(counted - 3), 1) << "3 s played around the pause, " << counted << " counted";

    qvtest::StoredPng shot_before = png(f("before.png")), shot_cover = png(f("cover.png"));
    qvtest::StoredPng shot_back = png(f("back.png")), shot_restored = png(f("restored.png"));
    EXPECT_TRUE(shot_restored.indices == shot_before.indices) << "the screen is put back exactly";
    EXPECT_TRUE(shot_back.indices == shot_cover.indices) << "back, the cover waits for the click";
    int off_panel = 0;
    for (int y = 0; y < 350; y++)
      for (int x = 0; x < 640; x++)
        if ((x < PANEL_L || x > PANEL_R || y < PANEL_T || y > PANEL_B) && shot_cover.at(x, y) != 0) off_panel++;
    EXPECT_EQ(off_panel, 0) << "pixels of something beside the cover's panel";
    // The same cover over every puzzle: nothing of a board shows through.
    if (first_cover.empty())
      first_cover = shot_cover.indices;
    else
      EXPECT_TRUE(shot_cover.indices == first_cover) << "a cover unlike the first puzzle's";
  }
}

// The clock after a pause against the same play without it: whatever part
// of a second the window goes away and comes back in, at most one second
// more or less.
TEST_F(AwayHeadless, APauseGainsOrLosesAtMostOneSecondWhereverItFalls) {
  struct Case {
    int lead, away, after;  // ms played before, away, played after
  } cases[] = {
      {100, 5000, 10}, {550, 60250, 500}, {990, 7777, 2950}, {2010, 30999, 990}, {3500, 1, 1500}, {1234, 4321, 4000},
  };
  const std::string open = PUZZLES[1].open;
  for (const Case& c : cases) {
    SCOPED_TRACE("lead " + std::to_string(c.lead) + ", away " + std::to_string(c.away) + ", after " +
                 std::to_string(c.after));
    std::string paused_run = name("paused.json"), plain_run = name("plain.json");
    // The closing click lands off the board, on the background.
    qvtest::Outcome a = run_script(open + "wait " + std::to_string(c.lead) + "\nfocus out\nwait " +
                                   std::to_string(c.away) + "\nfocus in\nwait 300\nclick 600 20\nwait " +
                                   std::to_string(c.after) + "\ndump " + paused_run + "\n");
    qvtest::Outcome b = run_script(open + "wait " + std::to_string(c.lead + c.after) + "\ndump " + plain_run + "\n");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    json::Value with = read_dump(paused_run), without = read_dump(plain_run);
    ASSERT_TRUE(with.has("dizu9"));
    EXPECT_LE(std::abs(seconds(with) - seconds(without)), 1)
        << seconds(with) << " s with the pause, " << seconds(without) << " s without";
  }
}

TEST_F(AwayHeadless, WithTheDosClockTheTimeAwayCountsAndNothingIsCovered) {
  for (const Puzzle& p : PUZZLES) {
    SCOPED_TRACE(p.key);
    std::string before = name("before.json"), away = name("away.json"), after = name("after.json");
    qvtest::Outcome r =
        run_script(std::string(p.open) + "wait 1000\ndump " + before + "\nfocus out\nwait 60000\ndump " + away +
                       "\nfocus in\nwait 1000\ndump " + after + "\n",
                   {"--dos-clock"});
    ASSERT_EQ(r.status, 0) << r.err;
    json::Value b = read_dump(before), w = read_dump(away), a = read_dump(after);
    EXPECT_FALSE(paused(w));
    EXPECT_TRUE(w.has(p.key)) << "the board stays on show";
    EXPECT_GE(seconds(w) - seconds(b), 59);
    EXPECT_LE(seconds(w) - seconds(b), 61);
    EXPECT_GE(seconds(a) - seconds(b), 60);
  }
}

// The menu, an instruction page over a puzzle, a give-up's solution and the
// farewell have no running clock: nothing covers them, and they wait as
// before. Once the page over a puzzle is closed while still away (two keys
// for its two screens), the cover comes as soon as the clock runs again.
TEST_F(AwayHeadless, ScreensWithoutARunningClockAreNotCovered) {
  struct Case {
    const char* screen;
    const char* to_it;
  } cases[] = {
      {"menu", "wait 500\n"},
      {"page over Dizu 9", "wait 300\nclick 320 132\nwait 400\nclick 410 335\nwait 300\n"},
      {"Dizu 9 solution", "wait 300\nclick 320 132\nwait 400\nclick 590 335\nwait 500\n"},
      {"Dari 8 solution", "wait 300\nclick 160 132\nwait 1500\nclick 590 335\nwait 3000\n"},
      {"farewell", "wait 300\nclick 575 333\nwait 1000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    std::string before = name("before.png"), away = name("away.png"), dump = name("away.json");
    qvtest::Outcome r = run_script(std::string(c.to_it) + "snapshot " + before + "\nfocus out\nwait 3000\nsnapshot " +
                                   away + "\ndump " + dump + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    qvtest::StoredPng b = qvtest::read_stored_png(before), a = qvtest::read_stored_png(away);
    ASSERT_TRUE(b.ok && a.ok);
    EXPECT_TRUE(a.indices == b.indices) << "the screen changed while away";
    EXPECT_FALSE(paused(read_dump(dump)));
  }

  std::string page = name("page.json"), closed = name("closed.json");
  qvtest::Outcome r = run_script(std::string(cases[1].to_it) + "focus out\nwait 2000\ndump " + page +
                                 "\nkey x\nwait 200\nkey y\nwait 200\ndump " + closed + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(read_dump(page).has("help"));
  EXPECT_TRUE(paused(read_dump(closed)));
}

// Holding "Check" when the focus goes: the button counts as let go at once,
// so the check runs (2 s of penalty) and then the cover comes; the release
// made in another window changes nothing. Back, the button is drawn raised
// and the next click on the board is taken.
TEST_F(AwayHeadless, AButtonHeldWhenTheFocusGoesIsLetGoAndNoClickIsLostAfterwards) {
  for (const char* clock : {"", "--dos-clock"}) {
    SCOPED_TRACE(*clock ? clock : "pausing clock");
    std::string before = name("before.png"), held = name("held.json"), away = name("away.json");
    std::string restored = name("restored.png"), marked = name("marked.json");
    std::vector<std::string> options;
    if (*clock) options.push_back(clock);
    // The closing click (only with the pause) lands off the board.
    const std::string back = *clock ? "" : "click 600 20\n";
    qvtest::Outcome r = run_script(
        std::string(PUZZLES[1].open) + "wait 1000\nsnapshot " + before + "\nmove 500 335\ndown\nwait 500\ndump " +
            held + "\nfocus out\nwait 5000\ndump " + away + "\nup\nwait 100\nfocus in\nwait 200\n" + back +
            "wait 100\nsnapshot " + restored + "\nclick 155 85\nwait 200\ndump " + marked + "\n",
        options);
    ASSERT_EQ(r.status, 0) << r.err;
    json::Value h = read_dump(held), w = read_dump(away), m = read_dump(marked);
    EXPECT_EQ(w["mouse"]["buttons"].integer(), 0) << "let go when the focus went";
    EXPECT_EQ(paused(w), !*clock);
    if (*clock) {
      EXPECT_GE(seconds(w) - seconds(h), 2 + 4) << "the penalty and the time away";
    } else {
      EXPECT_GE(seconds(w) - seconds(h), 2) << "the failed check's penalty";
      EXPECT_LE(seconds(w) - seconds(h), 3);
    }
    ASSERT_TRUE(m.has("dizu9"));
    EXPECT_EQ(m["dizu9"]["marked"][2][2].integer(), 1) << "the click after the return was lost";
    // "Check" is drawn raised as before it was pressed.
    qvtest::StoredPng b = png(before), a = png(restored);
    for (int y = 325; y <= 345; y++)
      for (int x = 460; x <= 540; x++) ASSERT_EQ(a.at(x, y), b.at(x, y)) << "at " << x << "," << y;
  }
}

// The focus going while a puzzle button is still sinking: the cover comes
// up inside the button's wait for its release. The press keeps the place it
// was made at, so the click that ends the cover, made where a square or
// "Quit" is under it, acts on nothing, then or after the button's own work.
TEST_F(AwayHeadless, TheClickEndingACoverThatCameUpWhileAButtonSankActsOnNothing) {
  struct Case {
    const Puzzle& puzzle;
    int press_x, press_y;  // the button pressed
    int close_x, close_y;  // the closing click, over something that would act
    const char* then;      // what the button opened closed again
  } cases[] = {
      {PUZZLES[1], 500, 335, 155, 85, ""},                                     // "Check"; square (2, 2)
      {PUZZLES[0], 410, 335, 590, 335, "key x\nwait 300\nkey y\nwait 300\n"},  // "Help"; "Quit"
      {PUZZLES[2], 85, 97, 590, 335, ""},                                      // "Ring One" anticlockwise; "Quit"
  };
  for (const Case& c : cases) {
    for (int sinking_ms : {10, 100}) {
      SCOPED_TRACE(std::string(c.puzzle.key) + ", away " + std::to_string(sinking_ms) + " ms into the press");
      std::string away = name("away.json"), after = name("after.json");
      auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y) + "\n"; };
      std::string script = std::string(c.puzzle.open) + "wait 1000\nmove " + at(c.press_x, c.press_y) + "down\nwait " +
                           std::to_string(sinking_ms) + "\nfocus out\nwait 3000\ndump " + away +
                           "\nup\nwait 100\nfocus in\nwait 500\nclick " + at(c.close_x, c.close_y) + "wait 4000\n" +
                           c.then + "dump " + after + "\n";
      qvtest::Outcome r = run_script(script);
      ASSERT_EQ(r.status, 0) << r.err;
      json::Value w = read_dump(away), a = read_dump(after);
      EXPECT_TRUE(paused(w));
      EXPECT_FALSE(paused(a));
      ASSERT_TRUE(a.has(c.puzzle.key)) << "the puzzle is no longer shown";
      EXPECT_EQ(a[c.puzzle.key]["phase"].string, "playing") << "given up";
      if (c.puzzle.game == 2) {
        EXPECT_EQ(a["dizu9"]["marked"][2][2].integer(), 0) << "the closing click marked a square";
      }
    }
  }
}

TEST_F(AwayHeadless, VuzoTensClockRunsWhileThePressThatClosedItsPageIsHeld) {
  std::string start = name("start.json"), held = name("held.json"), after = name("after.json");
  qvtest::Outcome r = run_script(std::string(PUZZLES[2].open) +
                                 "wait 1000\nclick 410 335\nwait 500\nmove 300 200\ndown\nwait 100\ndump " + start +
                                 "\nwait 5000\ndump " + held + "\nup\nwait 100\ndump " + after + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  json::Value s = read_dump(start), h = read_dump(held), a = read_dump(after);
  EXPECT_FALSE(s.has("help")) << "the press closed the page";
  EXPECT_EQ(h["mouse"]["buttons"].integer(), 1);
  EXPECT_GE(seconds(h) - seconds(s), 4);
  EXPECT_LE(seconds(h) - seconds(s), 6);
  EXPECT_TRUE(same(a["vuzo10"], s["vuzo10"])) << "the closing press turned nothing";
}

}  // namespace away_headless_test
