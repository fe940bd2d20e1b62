// --dos from the whole program, headless: one whole game of each puzzle as
// the DOS game played it. The splash stands its three seconds whatever is
// pressed, keys do nothing in play, the clock runs on while the window is
// away with nothing covering the board, the board is won with the mouse and
// the time lands in QV1.SAV in the current folder, none in the data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "headless_json.h"
#include "headless_png.h"
#include "support/dizu9_solution.h"
#include "support/headless_run.h"

namespace dos_switch_test {

namespace fs = std::filesystem;
namespace json = qvtest::json;
using qvtest::read_dump;

// The program started in `cwd` with HOME and XDG_DATA_HOME inside the
// test's own folder and no --data-dir, so that --dos alone chooses where
// QV1.SAV goes.
qvtest::Outcome run_in(const fs::path& cwd, const std::vector<std::string>& args) {
  fs::path home = fs::absolute("home");
  fs::create_directories(home);
  std::vector<std::string> argv_s{qvtest::binary()};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<std::string> env_s{"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "xdg").string(),
                                 "PATH=/usr/bin:/bin"};
  std::vector<char*> argv, envp;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string out = fs::absolute(qvtest::name("stdout.txt")), err = fs::absolute(qvtest::name("stderr.txt"));
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY), o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
        e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    dup2(in, 0), dup2(o, 1), dup2(e, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return qvtest::finish(pid, out, err);
}

qvtest::Outcome run_dos_script(const fs::path& cwd, const std::string& script, unsigned seed) {
  fs::path path = fs::absolute(qvtest::name("script.txt"));
  std::ofstream(path) << script;
  return run_in(cwd, {"--headless", "--dos", "--seed", std::to_string(seed), "--script", path.string()});
}

std::vector<int> integers(const json::Value& v) {
  std::vector<int> out;
  for (const json::Value& e : v.array) out.push_back((int)e.integer());
  return out;
}

// A dump's numbers and arrays as text, to compare two of them.
std::string text_of(const json::Value& v) {
  if (v.type != json::Value::Type::Array) return std::to_string(v.integer());
  std::string s = "[";
  for (const json::Value& e : v.array) s += text_of(e) + " ";
  return s + "]";
}

bool paused(const json::Value& dump) { return dump["paused"].type == json::Value::Type::Bool && dump["paused"].b; }
int clock_seconds(const json::Value& dump) {
  return (int)(dump["clock"][0].integer() * 60 + dump["clock"][1].integer());
}

// While the splash stands, index 0 shows black; the menu's palette is set
// once it is over.
bool splash_up(const std::string& png) {
  qvtest::StoredPng p = qvtest::read_stored_png(png);
  EXPECT_TRUE(p.ok) << png;
  return p.ok && !p.palette.empty() && p.palette[0] == 0x000000u;
}

std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

// One puzzle's game: how the menu opens it, what a first look at the
// board shows, the clicks that win it and the time they take.
struct Puzzle {
  const char* name;
  const char* field;
  int column;
  const char* state;  // the dump's field of what the player has done
  std::string open;   // from the menu
  std::function<std::string(const json::Value& look)> clicks_to_win;
  int check_wait_ms;
};

const int RING_LEFT_X[5] = {0, 85, 75, 75, 85}, RING_RIGHT_X[5] = {0, 555, 565, 565, 555};
const int RING_Y[5] = {0, 97, 132, 167, 202};

const Puzzle PUZZLES[] = {
    {"Dari 8", "dari8", 0, "selected", click(160, 132) + "wait 500\n",
     [](const json::Value& look) {
       std::string s;
       for (int i : integers(look["dari8"]["selected"])) {
         int r = (i - 1) / 17, c = (i - 1) % 17;
         s += click(104 + 27 * c, (c % 2 ? 36 : 46) + 20 * r);
       }
       return s;
     },
     2500},
    {"Dizu 9", "dizu9", 1, "marked", click(320, 132) + "wait 400\n",
     [](const json::Value& look) {
       return qvtest::clicks_on(qvtest::targets_of(qvtest::grid_of(look["dizu9"]["values"])));
     },
     300},
    {"Vuzo 10", "vuzo10", 2, "offsets", click(480, 132) + "wait 400\n",
     [](const json::Value& look) {
       std::string s;
       std::vector<int> offsets = integers(look["vuzo10"]["offsets"]);
       for (int r = 1; r <= 4; r++) {
         int a = offsets[r - 1];
         bool clockwise = a > 2 * r;
         for (int n = 0; n < (clockwise ? 4 * r - a : a); n++)
           s += click(clockwise ? RING_RIGHT_X[r] : RING_LEFT_X[r], RING_Y[r]) + "wait 600\n";
       }
       return s;
     },
     3500},
};

class DosSwitch : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::exists(qvtest::binary())) << qvtest::binary(); }
};

TEST_F(DosSwitch, EachPuzzlePlaysAWholeGameAsOnDos) {
  std::string make_splash = (fs::path(qvtest::binary()).parent_path() / "make_splash").string();
  for (const Puzzle& p : PUZZLES) {
    SCOPED_TRACE(p.name);
    const unsigned seed = 77;
    fs::path here = fs::absolute(std::string("game-") + p.field);
    fs::remove_all(here);
    fs::remove_all("home");
    fs::create_directories(here);
    ASSERT_EQ(std::system(("'" + make_splash + "' '" + (here / "TARVELIN.PCX").string() + "' >/dev/null").c_str()), 0);

    // A first look at the board (Dari 8's from its reveal: the cheapest path).
    std::string look_file = fs::absolute(qvtest::name("look.json"));
    std::string give_up = p.column == 0 ? click(590, 335) + "wait 500\n" : "";
    qvtest::Outcome first = run_dos_script(here, "wait 3300\n" + p.open + give_up + "dump " + look_file + "\n", seed);
    ASSERT_EQ(first.status, 0) << first.err;
    json::Value look = read_dump(look_file);
    ASSERT_TRUE(look.has(p.field)) << "the board was up";
    fs::remove(here / "QV1.SAV");

    auto f = [&](const char* what) { return fs::absolute(qvtest::name(what)).string(); };
    std::string script = "wait 500\nkey x\nwait 2400\nsnapshot " + f("splash.png") + "\nwait 400\n" + p.open + "dump " +
                         f("board.json") + "\n" +
                         // Keys of play: under --dos nothing reads them.
                         "key Down\nkey Right\nkey Space\nkey Enter\nkey c\nkey x\nkey 2\nkey q\nwait 1500\ndump " +
                         f("keys.json") + "\n" +
                         // Away: the clock runs on and nothing covers the board.
                         "focus out\nwait 3000\ndump " + f("away.json") + "\nfocus in\nwait 200\n" +
                         p.clicks_to_win(look) + "wait 300\n" + click(500, 335) + "wait " +
                         std::to_string(p.check_wait_ms) + "\ndump " + f("entry.json") +
                         "\ntype Dos\nkey Enter\nwait 500\ndump " + f("menu.json") + "\n";
    qvtest::Outcome r = run_dos_script(here, script, seed);
    ASSERT_EQ(r.status, 0) << r.err;

    EXPECT_TRUE(splash_up(f("splash.png"))) << "a key 0.5 s in does not cut the splash short";
    json::Value board = read_dump(f("board.json")), keys = read_dump(f("keys.json")), away = read_dump(f("away.json"));
    ASSERT_TRUE(board.has(p.field));
    ASSERT_TRUE(keys.has(p.field)) << "no key quit the game";
    EXPECT_EQ(keys[p.field]["phase"].string, "playing");
    EXPECT_FALSE(keys[p.field].has("cursor"));
    EXPECT_EQ(text_of(keys[p.field][p.state]), text_of(board[p.field][p.state])) << "the keys changed no " << p.state;
    EXPECT_FALSE(paused(away)) << "nothing covers the board";
    EXPECT_TRUE(away.has(p.field));
    EXPECT_GE(clock_seconds(away), clock_seconds(keys) + 2) << "the clock ran while away";

    EXPECT_TRUE(read_dump(f("entry.json")).has("name_entry")) << "won with the mouse";
    json::Value menu = read_dump(f("menu.json"));
    EXPECT_EQ(menu["hi_score"][0]["names"][p.column].string, "Dos");
    EXPECT_TRUE(fs::exists(here / "QV1.SAV")) << "kept in the current folder, as on DOS";
    EXPECT_FALSE(fs::exists("home/xdg/quorvane")) << "not in the data folder";
    EXPECT_FALSE(fs::exists("home/.local")) << "nor in the home folder";
  }
}

// --dos chooses the current folder only where --data-dir does not say.
TEST_F(DosSwitch, TheBestTimesAreInTheCurrentFolderUnlessDataDirSays) {
  fs::create_directories("here");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--dos", "--help"}, "Best times: QV1.SAV in the current folder"},
      {{"--dos", "--data-dir", "elsewhere", "--help"}, "Best times: elsewhere/QV1.SAV"},
      {{"--help"}, "Best times: " + fs::absolute("home").string() + "/xdg/quorvane/QV1.SAV"},
      {{"--dos-clock", "--help"}, "Best times: " + fs::absolute("home").string() + "/xdg/quorvane/QV1.SAV"},
  };
  for (const Case& c : cases) {
    qvtest::Outcome r = run_in("here", c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(c.says + "\n"), std::string::npos) << c.args[0] << ":\n" << r.out;
  }
}

}  // namespace dos_switch_test
