// The whole program, run headless from its binary: the command line, start-up
// to the farewell through a script, the captures, and how runs end.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "headless_json.h"
#include "headless_png.h"
#include "support/dizu9_solution.h"
#include "support/headless_run.h"

namespace headless_program_test {

namespace json = qvtest::json;

// The Quit button of the opening menu, and a wait that outlasts the
// farewell's five-second hold, so that captures after it see the end.
constexpr const char* CLICK_MENU_QUIT = "click 575 333\n";
constexpr const char* OUTLAST_FAREWELL = "wait 20000\n";

using qvtest::binary;
using qvtest::finish;
using qvtest::name;
using qvtest::Outcome;
using qvtest::read_dump;
using qvtest::run;
using qvtest::run_script;
using qvtest::spawn;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; i++) r += s;
  return r;
}

// The farewell frame as code page 437 shows it, in UTF-8.
const std::string TOP = "\u2554" + repeat("\u2550", 78) + "\u2557";
const std::string BOTTOM = "\u255A" + repeat("\u2550", 78) + "\u255D";
const std::string SIDE = "\u2551";

class HeadlessProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(binary().empty()) << "QV_BINARY names the program under test";
    ASSERT_TRUE(std::filesystem::exists(binary())) << binary();
  }
};

// ---- Command line -----------------------------------------------------------

TEST_F(HeadlessProgram, HelpAndVersionAnswer) {
  Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: quorvane"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_EQ(help.out.find("pause-scale"), std::string::npos) << "the tests' option is no player's";
  EXPECT_EQ(help.err, "");

  Outcome version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version, the licence in one line as the game's screens put it, then
  // the licence's own words.
  EXPECT_TRUE(
      version.out.starts_with("quorvane 1.1\nQuorvane is free software under the MIT licence: use, copy, "
                              "change and share it.\n\nMIT License\n"))
      << version.out;
  EXPECT_NE(version.out.find("Permission is hereby granted, free of charge, to any person"), std::string::npos);
  EXPECT_TRUE(
      version.out.ends_with("OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE\n"
                            "SOFTWARE.\n"))
      << version.out;
}

TEST_F(HeadlessProgram, BadCommandLinesAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--headless", "extra"},
      {"--headless", "--seed"},
      {"--headless", "--seed", "-1"},
      {"--headless", "--seed", "4294967296"},
      {"--headless", "--seed", "12x"},
      {"--script", "s.txt"},  // a script needs --headless
      {"--headless", "--fullscreen"},
      {"--headless=yes"},
      {"--headless", "--data-dir"},
      {"--headless", "--data-dir="},
      {"--headless", "--dos-clock=on"},
      // The tests' shortened pauses: a share above 0 and up to 1, in a window.
      {"--headless", "--test-pause-scale", "0.5"},
      {"--test-pause-scale", "0"},
      {"--test-pause-scale=1.5"},
      {"--test-pause-scale", "fast"},
      {"--test-pause-scale"},
      {"--test-pause-scale", "0.5", "--record", "game.txt"},
  };
  for (const auto& args : cases) {
    Outcome r = run(args);
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(r.status, 2) << shown;
    // The error's own line, then the hint; not the whole help text.
    EXPECT_TRUE(r.err.starts_with("quorvane: ")) << shown << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << shown << "\n" << r.err;
    EXPECT_TRUE(r.err.ends_with("Try \"quorvane --help\" for the options and the script commands.\n")) << shown << "\n"
                                                                                                       << r.err;
    EXPECT_EQ(r.out, "") << shown;
  }
}

TEST_F(HeadlessProgram, AMalformedScriptIsRefusedBeforeTheProgramStarts) {
  std::string early = name("early.json");
  std::filesystem::remove(early);
  Outcome r = run_script("dump " + early + "\n# fine so far\njump 3 4\nwait 10\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("script.txt:3:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("jump"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(early)) << "nothing of the script may run";
  EXPECT_EQ(r.out, "");

  Outcome missing = run({"--headless", "--script", "no-such-script.txt"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no-such-script.txt"), std::string::npos) << missing.err;
}

// ---- Start-up, menu and farewell --------------------------------------------

TEST_F(HeadlessProgram, StartUpShowsTheMenuPage) {
  std::string png = name("menu.png"), dump = name("menu.json");
  Outcome r = run_script("wait 500\nsnapshot " + png + "\ndump " + dump + "\n");
  EXPECT_EQ(r.status, 0) << r.err;

  qvtest::StoredPng p = qvtest::read_stored_png(png);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.color_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 350);
  ASSERT_EQ(p.palette.size(), 16u);
  // Start-up's palette: the background blue, 1 black, 8 dark blue.
  EXPECT_EQ(p.palette[0], 0x0000AAu);
  EXPECT_EQ(p.palette[1], 0x000000u);
  EXPECT_EQ(p.palette[8], 0x000055u);
  EXPECT_EQ(p.palette[15], 0xFFFFFFu);

  json::Value v = read_dump(dump);
  EXPECT_EQ(v["mode"].string, "graphics");
  EXPECT_EQ(v["game"].integer(), 0);
  EXPECT_EQ(v["clock"][0].integer(), 0);
  EXPECT_EQ(v["clock"][1].integer(), 0);
  EXPECT_FALSE(v.has("text"));
  // With no best-times file every ranked place is empty.
  ASSERT_EQ(v["hi_score"].array.size(), 10u);
  for (int row = 0; row < 8; row++)
    for (int p3 = 0; p3 < 3; p3++) {
      EXPECT_EQ(v["hi_score"][row]["times"][p3].integer(), 9999) << "row " << row;
      EXPECT_EQ(v["hi_score"][row]["names"][p3].string, "") << "row " << row;
    }
  EXPECT_EQ(v["mouse"]["x"].integer(), 320);
  EXPECT_EQ(v["mouse"]["y"].integer(), 175);
  EXPECT_EQ(v["mouse"]["visible"].type, json::Value::Type::Bool);
}

// Without --seed a run takes the low 16 bits of the clock's calendar time,
// as the window does, and says so in every dump: the same seed given back
// deals the same Dizu 9 board.
TEST_F(HeadlessProgram, ARunWithoutASeedTakesItFromTheClockAndShowsIt) {
  const std::string open_dizu9 = "wait 300\nclick 320 132\nwait 400\ndump ";
  std::string splash = name("splash.json"), drawn = name("drawn.json"), again = name("again.json");
  auto clock_seed = [] { return (int64_t)(uint16_t)std::time(nullptr); };
  int64_t before = clock_seed();
  Outcome r = run_script("dump " + splash + "\n" + open_dizu9 + drawn + "\n");
  int64_t after = clock_seed();
  ASSERT_EQ(r.status, 0) << r.err;
  json::Value s = read_dump(splash), d = read_dump(drawn);
  int64_t seed = d["seed"].integer();
  EXPECT_EQ(s["seed"].integer(), seed) << "known from the start";
  EXPECT_TRUE(seed == before || seed == after) << seed << " not between " << before << " and " << after;

  r = run_script(open_dizu9 + again + "\n", {"--seed", std::to_string(seed)});
  ASSERT_EQ(r.status, 0) << r.err;
  json::Value a = read_dump(again);
  EXPECT_EQ(a["seed"].integer(), seed);
  ASSERT_TRUE(d.has("dizu9") && a.has("dizu9"));
  EXPECT_EQ(qvtest::grid_of(a["dizu9"]["values"]), qvtest::grid_of(d["dizu9"]["values"]));
}

// A recording's first lines fix the run as the command line would: the
// seed, the options and the time of day it started at.
TEST_F(HeadlessProgram, AScriptsHeaderFixesTheRun) {
  const std::string open_dizu9 = "wait 300\nclick 320 132\nwait 400\n";
  std::string by_option = name("option.json"), by_header = name("header.json");
  ASSERT_EQ(run_script(open_dizu9 + "dump " + by_option + "\n", {"--seed", "77"}).status, 0);
  Outcome r = run_script("version 0.9\nseed 77\n" + open_dizu9 + "dump " + by_header + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("recorded by version 0.9"), std::string::npos) << r.err;
  json::Value o = read_dump(by_option), h = read_dump(by_header);
  EXPECT_EQ(h["seed"].integer(), 77);
  EXPECT_EQ(qvtest::grid_of(h["dizu9"]["values"]), qvtest::grid_of(o["dizu9"]["values"]));

  Outcome clash = run_script("seed 77\n" + open_dizu9, {"--seed", "78"});
  EXPECT_EQ(clash.status, 2);
  EXPECT_NE(clash.err.find("seed 77, not the --seed 78"), std::string::npos) << clash.err;

  // --dos-clock: the clock runs on while away, and nothing covers the board.
  std::string away = name("away.json");
  ASSERT_EQ(run_script("option --dos-clock\n" + open_dizu9 + "focus out\nwait 3000\ndump " + away + "\n").status, 0);
  json::Value a = read_dump(away);
  EXPECT_FALSE(a.has("paused"));
  EXPECT_GE(a["clock"][1].integer(), 3);

  // The clock ticks on the seconds of the time of day: from 0.9 s into a
  // second, Dizu 9 shows its first two seconds sooner.
  std::string noon = name("noon.json"), half = name("half.json");
  const std::string tick = open_dizu9 + "wait 350\ndump ";
  ASSERT_EQ(run_script(tick + noon + "\n").status, 0);
  ASSERT_EQ(run_script("time 12:00:00.900\n" + tick + half + "\n").status, 0);
  EXPECT_EQ(read_dump(noon)["clock"][1].integer(), 1);
  EXPECT_EQ(read_dump(half)["clock"][1].integer(), 2);
}

TEST_F(HeadlessProgram, QuitFromTheMenuLeavesTheFarewell) {
  std::string png = name("farewell.png"), dump = name("farewell.json");
  Outcome r = run_script(std::string(CLICK_MENU_QUIT) + OUTLAST_FAREWELL + "dump " + dump + "\nsnapshot " + png + "\n");
  EXPECT_EQ(r.status, 0) << r.err;

  json::Value v = read_dump(dump);
  ASSERT_EQ(v["mode"].string, "text");
  const auto& text = v["text"].array;
  const auto& attrs = v["attrs"].array;
  ASSERT_EQ(text.size(), 25u);
  ASSERT_EQ(attrs.size(), 25u);
  EXPECT_EQ(text[0].string, TOP);
  EXPECT_EQ(text[16].string, BOTTOM);
  for (int row = 1; row <= 15; row++) {
    EXPECT_TRUE(text[row].string.starts_with(SIDE)) << "row " << row + 1 << ": " << text[row].string;
    EXPECT_TRUE(text[row].string.ends_with(SIDE)) << "row " << row + 1 << ": " << text[row].string;
  }
  for (int row = 0; row < 25; row++) EXPECT_EQ(json::code_points(text[row].string), 80u) << "row " << row + 1;
  // Row 3 from column 9; "THANKS!" at column 50 of row 16.
  EXPECT_EQ(text[2].string.find("Thanks for playing Quorvane I."), SIDE.size() + 7);
  EXPECT_EQ(text[15].string.find("THANKS!"), SIDE.size() + 48);

  // White on blue over the frame; the blink bit on "THANKS!" and nowhere else.
  int blinking = 0, wrong_colour = 0;
  for (int row = 0; row < 25; row++) {
    ASSERT_EQ(attrs[row].array.size(), 80u);
    for (int col = 0; col < 80; col++) {
      int a = (int)attrs[row][col].integer();
      bool thanks = row == 15 && col >= 49 && col < 56;
      if (a & 0x80) {
        blinking++;
        EXPECT_TRUE(thanks) << "blink at row " << row + 1 << " column " << col + 1;
      } else {
        EXPECT_FALSE(thanks) << "no blink at row 16 column " << col + 1;
      }
      if (row < 17 && (a & 0x7F) != 0x1F) wrong_colour++;
    }
  }
  EXPECT_EQ(blinking, 7);
  EXPECT_EQ(wrong_colour, 0);

  // The farewell's 17 rows on standard output, as the console kept them.
  std::vector<std::string> out = lines_of(r.out);
  ASSERT_EQ(out.size(), 17u) << r.out;
  EXPECT_EQ(out[0], TOP);
  EXPECT_EQ(out[16], BOTTOM);
  EXPECT_NE(out[2].find("Thanks for playing Quorvane I."), std::string::npos);
  EXPECT_NE(out[15].find("THANKS!"), std::string::npos);

  qvtest::StoredPng p = qvtest::read_stored_png(png);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.color_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 400);
}

TEST_F(HeadlessProgram, TheFarewellHoldsUntilAKeyAClickOrFiveSeconds) {
  // After the Quit click, the script does something, then later moves the
  // mouse. A move made while the farewell is still held shows in the last
  // dump; one after the program ended is skipped, leaving the mouse on Quit.
  struct Case {
    const char* then;
    bool still_held;
  } cases[] = {
      {"wait 1000\nkey Esc\n", false}, {"wait 1000\nkey a\n", false},
      {"wait 1000\ndown\n", false},    {"wait 1000\ndown right\n", false},
      {"wait 2000\n", true},   // the hold has some seconds still to go
      {"wait 7000\n", false},  // five seconds are up
  };
  for (const Case& c : cases) {
    std::string dump = name("held.json");
    std::filesystem::remove(dump);
    Outcome r = run_script(std::string(CLICK_MENU_QUIT) + c.then + "wait 100\nmove 10 10\n" + OUTLAST_FAREWELL +
                           "dump " + dump + "\n");
    EXPECT_EQ(r.status, 0) << c.then << r.err;
    json::Value v = read_dump(dump);
    EXPECT_EQ(v["mode"].string, "text") << c.then;
    EXPECT_EQ(v["mouse"]["x"].integer(), c.still_held ? 10 : 575) << c.then;
  }
}

TEST_F(HeadlessProgram, OptionsWorkInAnyOrder) {
  for (const auto& more : std::vector<std::vector<std::string>>{{"--seed", "7"}, {"--seed=4294967295"}}) {
    std::string dump = name("order.json");
    std::filesystem::remove(dump);
    std::string path = name("script.txt");
    std::ofstream(path) << "wait 10\ndump " << dump << "\n";
    std::vector<std::string> args = more;
    args.insert(args.end(), {"--script", path, "--headless"});
    Outcome r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dump));
  }
}

// ---- The splash ---------------------------------------------------------------

// While the splash stands, index 0 shows black and 8 blue; the menu's
// palette is set once it is over.
bool splash_palette(const std::string& png) {
  qvtest::StoredPng p = qvtest::read_stored_png(png);
  EXPECT_TRUE(p.ok) << png;
  if (!p.ok || p.palette.size() < 16) return false;
  EXPECT_TRUE(p.palette[0] == 0x000000u || p.palette[0] == 0x0000AAu) << png;
  return p.palette[0] == 0x000000u && p.palette[8] == 0x0000AAu;
}

TEST_F(HeadlessProgram, AKeyOrAClickEndsTheSplashAndGoesNoFurther) {
  std::filesystem::path splash = "TARVELIN.PCX";
  std::string make_splash = (std::filesystem::path(binary()).parent_path() / "make_splash").string();
  ASSERT_EQ(std::system(("'" + make_splash + "' " + splash.string() + " >/dev/null").c_str()), 0) << make_splash;

  std::string a = name("a.png"), b = name("b.png"), dump = name("after.json");
  struct Case {
    const char* what;
    std::string script;  // snapshots a, then b, then the dump
    bool a_splash, b_splash;
    std::vector<std::string> more = {};
  };
  const Case cases[] = {
      {"nothing: three seconds", "wait 2900\nsnapshot " + a + "\nwait 200\nsnapshot " + b, true, false},
      {"a key", "wait 500\nsnapshot " + a + "\nkey x\nwait 20\nsnapshot " + b, true, false},
      {"an extended key", "wait 500\nsnapshot " + a + "\nkey F1\nwait 20\nsnapshot " + b, true, false},
      // Where the menu's Quit will be: the click must not reach it.
      {"a click", "wait 500\nsnapshot " + a + "\nclick 575 333\nwait 20\nsnapshot " + b, true, false},
      {"a right click", "wait 500\nsnapshot " + a + "\ndown right\nwait 30\nup right\nwait 20\nsnapshot " + b, true,
       false},
      // Start-up goes on only once the button is let go.
      {"a press held for two seconds",
       "move 575 333\nwait 500\ndown\nwait 2000\nsnapshot " + a + "\nup\nwait 20\nsnapshot " + b, true, false},
      // Before the mouse driver is found there is none to click with.
      {"a click with no mouse driver",
       "wait 500\nclick 575 333\nwait 2300\nsnapshot " + a + "\nwait 200\nsnapshot " + b,
       true,
       false,
       {"--no-mouse"}},
  };
  for (const Case& c : cases) {
    for (const std::string& f : {a, b, dump}) std::filesystem::remove(f);
    bool no_mouse = !c.more.empty();
    Outcome r = run_script(c.script + "\nwait 3000\ndump " + dump + "\n", c.more);
    EXPECT_EQ(r.status, no_mouse ? 1 : 0) << c.what << "\n" << r.err;
    EXPECT_EQ(splash_palette(a), c.a_splash) << c.what;
    EXPECT_EQ(splash_palette(b), c.b_splash) << c.what;
    if (no_mouse) continue;  // the run ends at the mouse test
    json::Value v = read_dump(dump);
    EXPECT_EQ(v["mode"].string, "graphics") << c.what << ": the menu is still up";
    EXPECT_EQ(v["game"].integer(), 0) << c.what;
  }
  std::filesystem::remove(splash);
}

// ---- How runs end -----------------------------------------------------------

TEST_F(HeadlessProgram, NoMouseEndsStartUpWithItsMessage) {
  Outcome r = run_script("wait 10\n", {"--no-mouse"});
  EXPECT_EQ(r.status, 1);
  std::vector<std::string> out = lines_of(r.out);
  EXPECT_NE(std::find(out.begin(), out.end(), "I can't find your mouse - did you run your mouse driver?"), out.end())
      << r.out;

  Outcome empty = run({"--no-mouse", "--headless"});  // no script at all
  EXPECT_EQ(empty.status, 1);
}

TEST_F(HeadlessProgram, CloseEndsTheRunButLaterCapturesStillRun) {
  std::string dump = name("closed.json"), png = name("closed.png");
  std::filesystem::remove(png);
  Outcome r = run_script("wait 100\nclose\nkey Enter\nwait 1000\ndump " + dump + "\nsnapshot " + png + "\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "") << "a close skips the farewell";
  json::Value v = read_dump(dump);
  EXPECT_EQ(v["mode"].string, "graphics");
  EXPECT_TRUE(std::filesystem::exists(png));
}

TEST_F(HeadlessProgram, AnUnwritableCaptureIsReportedTheRunGoesOnAndEndsWithStatus3) {
  std::string dump = name("after.json");
  struct Case {
    const char* what;
    std::string script;
    int line;
  };
  const Case cases[] = {
      {"while the program runs", "wait 10\nsnapshot no-such-dir/x.png\ndump " + dump + "\n", 2},
      // Run by the end of the program: the menu's Quit, the farewell's hold.
      {"among the captures left at the end",
       std::string(CLICK_MENU_QUIT) + OUTLAST_FAREWELL + "dump " + dump + "\nsnapshot no-such-dir/x.png\n", 4},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dump);
    Outcome r = run_script(c.script);
    EXPECT_EQ(r.status, 3) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find("line " + std::to_string(c.line) + ": snapshot no-such-dir/x.png"), std::string::npos)
        << c.what << "\n"
        << r.err;
    EXPECT_TRUE(std::filesystem::exists(dump)) << c.what << ": the rest of the script still runs";
  }
}

TEST_F(HeadlessProgram, CtrlCEndsTheRunLikeAClose) {
  std::string script = name("script.txt"), started = name("started.json"), dump = name("interrupted.json");
  std::filesystem::remove(started);
  std::filesystem::remove(dump);
  // A day of virtual time on the menu: far longer than the test waits.
  std::ofstream(script) << "dump " << started << "\nwait 86400000\ndump " << dump << "\n";
  std::string out = name("stdout.txt"), err = name("stderr.txt");
  pid_t pid = spawn({"--headless", "--script", script}, out, err);
  ASSERT_GT(pid, 0);
  // The first capture shows the program is reading input.
  for (int i = 0; i < 1000 && !std::filesystem::exists(started); i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(started));
  kill(pid, SIGINT);
  Outcome r = finish(pid, out, err);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dump)) << "captures left still run when the run is interrupted";
}

}  // namespace headless_program_test
