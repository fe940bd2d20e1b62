// Recordings from the whole program, headless: a recorded run replayed to
// the same captures and QV1.SAV, --verify and what it refuses, the replays
// kept beside the best times following the board, and a replay that cannot
// be kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "headless_json.h"
#include "support/dizu9_solution.h"
#include "support/headless_run.h"

namespace replay_program_test {

namespace fs = std::filesystem;
namespace json = qvtest::json;
using qvtest::name;
using qvtest::Outcome;
using qvtest::read_dump;
using qvtest::run;
using qvtest::run_script;
using qvtest::slurp;

constexpr unsigned SEED = 2027;
constexpr const char* OPEN_DIZU9 = "wait 300\nclick 320 132\nwait 400\n";

class ReplayProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(qvtest::binary())) << qvtest::binary();
    if (targets_.empty()) {
      std::string board = name("board.json");
      ASSERT_EQ(run_script(std::string(OPEN_DIZU9) + "dump " + board + "\n", {"--seed", std::to_string(SEED)}).status,
                0);
      targets_ = qvtest::clicks_on(qvtest::targets_of(qvtest::grid_of(read_dump(board)["dizu9"]["values"])));
    }
    fs::remove("QV1.SAV");
    fs::remove_all("replays");
  }

  // Dizu 9 solved after `think` ms and named `who`, then on to the menu.
  static std::string solve(const std::string& who, int think = 2000) {
    return std::string(OPEN_DIZU9) + "wait " + std::to_string(think) + "\n" + targets_ +
           "wait 100\nclick 500 335\nwait 300\ntype " + who + "\nkey Enter\nwait 1500\n";
  }

  // A file of the program's own, into a string.
  static std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  static void write(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path);
    for (const std::string& l : lines) out << l << "\n";
  }

  static std::vector<std::string> kept() {
    std::vector<std::string> names;
    if (fs::exists("replays"))
      for (const auto& e : fs::directory_iterator("replays")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string targets_;
};
std::string ReplayProgram::targets_;

// A QV1.SAV whose Dizu 9 column holds these names and times, row by row.
std::string dizu9_table(const std::vector<std::pair<std::string, int16_t>>& rows) {
  std::string f(428, '\0');
  std::memcpy(&f[0], "Q&V\x01", 4);
  int32_t sum = 0;
  for (int r = 0; r < 10; r++)
    for (int p = 0; p < 3; p++) {
      int16_t t = p == 1 && r < (int)rows.size() ? rows[r].second : 9999;
      if (p == 1 && r < (int)rows.size()) std::memcpy(&f[4 + 42 * r + 12], rows[r].first.c_str(), rows[r].first.size());
      f[4 + 42 * r + 36 + 2 * p] = (char)(t & 0xFF);
      f[4 + 42 * r + 37 + 2 * p] = (char)((uint16_t)t >> 8);
      if (r < 8) sum += t;
    }
  std::memcpy(&f[424], &sum, 4);
  return f;
}

// A run recorded headless replays to the same captures and the same QV1.SAV;
// the recording fixes its run in its first lines, claims the time ranked and
// ends with its end line.
TEST_F(ReplayProgram, ARecordedRunReplaysAlike) {
  std::string script = solve("Ann");
  script.insert(script.find(targets_), "snapshot board.png\ndump board.json\n");
  script += "dump menu.json\nsnapshot menu.png\n";
  std::string recording = name("recording.txt");
  Outcome r = run_script(script, {"--seed", std::to_string(SEED), "--record", recording});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = lines_of(recording);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[1], "version 1.1");
  EXPECT_EQ(lines[2], "seed " + std::to_string(SEED));
  EXPECT_EQ(lines[3], "time 12:00:00.000");
  EXPECT_EQ(lines.back(), "end");
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("ranked dizu9 "); }),
      1);
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("click"); }))
      << "a recording writes what the game read: moves, presses and releases";

  fs::create_directory("again");
  for (const char* f : {"board.png", "board.json", "menu.json", "menu.png", "QV1.SAV"})
    fs::rename(f, fs::path("again") / f);
  ASSERT_EQ(run({"--headless", "--script", recording}).status, 0);
  for (const char* f : {"board.png", "board.json", "menu.json", "menu.png", "QV1.SAV"})
    EXPECT_EQ(slurp(f), slurp((fs::path("again") / f).string())) << f;
}

// --verify replays each file against a scratch folder and says what it
// proves; status 0 only when every one ends in the times it claims.
TEST_F(ReplayProgram, VerifySaysWhatEachRecordingProves) {
  std::string recording = name("recording.txt");
  ASSERT_EQ(run_script(solve("Ann"), {"--seed", std::to_string(SEED), "--record", recording}).status, 0);
  std::vector<std::string> lines = lines_of(recording);
  auto claim = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("ranked "); });
  ASSERT_NE(claim, lines.end());
  std::smatch m;
  ASSERT_TRUE(std::regex_match(*claim, m, std::regex("ranked dizu9 (\\d+):(\\d\\d) Ann")));
  int seconds = std::stoi(m[1]) * 60 + std::stoi(m[2]);
  std::string shown = "Dizu 9, " + std::string(m[1]) + ":" + std::string(m[2]) + ", Ann";
  auto changed = [&](const std::string& file, auto edit) {
    std::vector<std::string> l = lines;
    edit(l);
    write(file, l);
    return file;
  };
  auto at = [&](std::vector<std::string>& l, const std::string& prefix) {
    return std::find_if(l.begin(), l.end(), [&](const std::string& x) { return x.starts_with(prefix); });
  };
  struct Case {
    std::string file, said;
  } cases[] = {
      {recording, shown + ": verified"},
      {changed("cut.txt", [](auto& l) { l.pop_back(); }), shown + ": not verified: the recording is cut short"},
      {changed("other.txt", [&](auto& l) { *at(l, "version ") = "version 0.9"; }),
       shown + ": not verified: recorded by version 0.9, this is 1.1"},
      {changed("unclaimed.txt", [&](auto& l) { l.erase(at(l, "ranked ")); }), "not verified: it claims no ranked time"},
      // Another player's name on the time: the replay types its own.
      {changed("renamed.txt",
               [&](auto& l) {
                 *at(l, "ranked ") = "ranked dizu9 " + std::string(m[1]) + ":" + std::string(m[2]) + " Eve";
               }),
       "not verified: the replay ranks " + shown},
      {changed("faster.txt",
               [&](auto& l) {
                 int s = seconds - 1;
                 *at(l, "ranked ") = "ranked dizu9 " + std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") +
                                     std::to_string(s % 60) + " Ann";
               }),
       "not verified: the replay ranks " + shown},
      // The first square's press and release gone (the menu's "Dizu 9" is the first).
      {changed("a click less.txt",
               [&](auto& l) {
                 auto down = std::find(std::find(l.begin(), l.end(), "down") + 1, l.end(), "down");
                 auto up = std::find(down, l.end(), "up");
                 l.erase(up);
                 l.erase(down);
               }),
       "not verified: the replay ranks no time"},
      {changed("not ours.txt", [&](auto& l) { l[6] = "jump 3"; }), "not verified: line 7: unknown command"},
      // The game's pauses cut short: a Vuzo 10 turn or a failed check would
      // cost next to nothing, so such a file proves no time.
      {changed("quick pauses.txt", [&](auto& l) { l.insert(at(l, "time "), "option --test-pause-scale 0.01"); }),
       shown + ": not verified: its pauses are shortened"},
  };
  std::vector<std::string> args{"--verify"};
  for (const Case& c : cases) args.push_back(c.file);
  // A recording's captures are not written by --verify: it may name any file.
  write("capturing.txt", [&] {
    std::vector<std::string> l = lines;
    l.insert(l.end() - 1, "snapshot " + fs::absolute("never.png").string());
    return l;
  }());
  args.push_back("capturing.txt");
  fs::remove("QV1.SAV");
  fs::remove_all("replays");
  Outcome v = run(args);
  EXPECT_EQ(v.status, 1) << v.out;
  std::vector<std::string> said;
  for (size_t at_ = 0, nl; (nl = v.out.find('\n', at_)) != std::string::npos; at_ = nl + 1)
    said.push_back(v.out.substr(at_, nl - at_));
  ASSERT_EQ(said.size(), std::size(cases) + 1) << v.out;
  for (size_t i = 0; i < std::size(cases); i++) {
    EXPECT_TRUE(said[i].starts_with(cases[i].file + ": ")) << said[i];
    EXPECT_NE(said[i].find(cases[i].said), std::string::npos) << said[i] << "\nwanted: " << cases[i].said;
  }
  EXPECT_EQ(said.back(), "capturing.txt: " + shown + ": verified");
  EXPECT_FALSE(fs::exists("never.png"));
  EXPECT_FALSE(fs::exists("QV1.SAV")) << "nothing of the player's is touched";
  EXPECT_FALSE(fs::exists("replays"));
  EXPECT_EQ(run({"--verify", recording}).status, 0);
}

// Each ranked time keeps its game's replay, named for its place; a time
// that moves down renames its file, one that leaves the board takes it with
// it, and every kept replay proves its time.
TEST_F(ReplayProgram, KeptReplaysFollowTheBoard) {
  std::ofstream("QV1.SAV", std::ios::binary)
      << dizu9_table({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}, {"F", 6}});
  struct Run {
    const char* who;
    int think;
    std::vector<std::string> kept;  // as patterns, in order of name
  } runs[] = {
      {"Slow", 30000, {"dizu9-place7-0m3[0-9]s-Slow-.*\\.txt"}},
      {"Mid", 10000, {"dizu9-place7-0m1[0-9]s-Mid-.*\\.txt", "dizu9-place8-0m3[0-9]s-Slow-.*\\.txt"}},
      // Fast ranks among A to D (0:01 to 0:04): Mid goes down to 8th, Slow off the board.
      {"Fast", 0, {"dizu9-place[2-5]-0m0[0-9]s-Fast-.*\\.txt", "dizu9-place8-0m1[0-9]s-Mid-.*\\.txt"}},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.who);
    Outcome o = run_script(solve(r.who, r.think), {"--seed", std::to_string(SEED)});
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<std::string> names = kept();
    ASSERT_EQ(names.size(), r.kept.size()) << testing::PrintToString(names);
    for (size_t i = 0; i < names.size(); i++)
      EXPECT_TRUE(std::regex_match(names[i], std::regex(r.kept[i]))) << names[i];
  }
  std::vector<std::string> args{"--verify"};
  for (const std::string& k : kept()) args.push_back("replays/" + k);
  Outcome v = run(args);
  EXPECT_EQ(v.status, 0) << v.out;
  EXPECT_NE(v.out.find(", Fast: verified\n"), std::string::npos) << v.out;
  EXPECT_NE(v.out.find(", Mid: verified\n"), std::string::npos) << v.out;
}

// The replay kept for a later game of a session begins at the menu as it
// stood: the generator drawn on, the puzzle clock's last second, and the
// keys' focus where the first game left it (an arrow brings it back there,
// and Enter opens Dizu 9 again, not Dari 8).
TEST_F(ReplayProgram, ALaterGamesReplayBeginsAtTheMenuAsItStood) {
  const std::string by_keys = "wait 300\nkey Right\nwait 100\nkey Right\nwait 100\nkey Enter\nwait 400\n";
  std::string first =
      by_keys + "wait 2000\n" + targets_ + "wait 100\nclick 500 335\nwait 300\ntype Ann\nkey Enter\nwait 1500\n";
  std::string again = "key Right\nwait 100\nkey Enter\nwait 400\n", board = name("board2.json");
  ASSERT_EQ(run_script(first + again + "dump " + board + "\n", {"--seed", std::to_string(SEED)}).status, 0);
  json::Value b = read_dump(board);
  ASSERT_TRUE(b.has("dizu9")) << "the focus came back on Dizu 9";
  std::string second = qvtest::clicks_on(qvtest::targets_of(qvtest::grid_of(b["dizu9"]["values"])));
  fs::remove("QV1.SAV");
  fs::remove_all("replays");
  std::string recording = name("session.txt");
  Outcome r = run_script(
      first + again + "wait 1700\n" + second + "wait 100\nclick 500 335\nwait 300\ntype Bo\nkey Enter\nwait 1500\n",
      {"--seed", std::to_string(SEED), "--record", recording});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names = kept();
  ASSERT_EQ(names.size(), 2u) << testing::PrintToString(names);
  std::string later = "replays/" + (names[0].find("-Bo-") != std::string::npos ? names[0] : names[1]);
  std::vector<std::string> lines = lines_of(later);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "menu-focus 1"), lines.end());
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("draws ") && l != "draws 100"; }));
  Outcome v = run({"--verify", later});
  EXPECT_EQ(v.status, 0) << v.out;
  EXPECT_NE(v.out.find(", Bo: verified"), std::string::npos) << v.out;

  // The whole session proves both times, and only with both claimed.
  std::vector<std::string> session = lines_of(recording);
  auto bo = std::find_if(session.begin(), session.end(),
                         [](const std::string& l) { return l.starts_with("ranked dizu9 ") && l.ends_with(" Bo"); });
  ASSERT_NE(bo, session.end());
  session.erase(bo);
  write("one claim.txt", session);
  v = run({"--verify", recording, "one claim.txt"});
  EXPECT_EQ(v.status, 1) << v.out;
  EXPECT_NE(v.out.find(recording + ": Dizu 9, 0:0"), std::string::npos) << v.out;
  EXPECT_NE(v.out.find(", Bo: verified\n"), std::string::npos) << v.out;
  EXPECT_NE(v.out.find(", Ann: not verified: the replay ranks Dizu 9, "), std::string::npos) << v.out;
  EXPECT_NE(v.out.find(", Bo too\n"), std::string::npos) << v.out;
}

// --record never writes over what the run reads or keeps: the best times
// (by any name for them, there or not yet), the script being played, or a
// replay kept beside the times. Each is refused before anything runs.
TEST_F(ReplayProgram, ARecordingNeverTakesThePlaceOfTheTimesTheScriptOrAKeptReplay) {
  std::ofstream("QV1.SAV", std::ios::binary) << dizu9_table({{"A", 1}});
  fs::create_directory("replays");
  const std::string kept = "replays/dizu9-place1-0m01s-A-2026-05-03.txt";
  std::ofstream(kept) << "# Quorvane replay\nranked dizu9 0:01 A\n";
  const std::string script = "play.txt";
  std::ofstream(script) << "wait 300\n";
  struct Case {
    std::vector<std::string> args;
    std::string file;  // what must stay as it was
  } cases[] = {
      {{"--headless", "--script", script, "--record", "QV1.SAV"}, "QV1.SAV"},
      {{"--headless", "--script", script, "--record", "./replays/../QV1.SAV"}, "QV1.SAV"},
      {{"--headless", "--script", script, "--record", script}, script},
      {{"--headless", "--script", script, "--record", "./" + script}, script},
      {{"--headless", "--script", script, "--record", kept}, kept},
      {{"--headless", "--script", script, "--record", "replays/new.txt"}, kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::string before = slurp(c.file);
    Outcome o = run(c.args);
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find("--record"), std::string::npos) << o.err;
    EXPECT_EQ(slurp(c.file), before);
  }
  EXPECT_FALSE(fs::exists("replays/new.txt"));
  fs::remove("QV1.SAV");
  Outcome o = run({"--headless", "--script", script, "--record", "QV1.SAV"});
  EXPECT_EQ(o.status, 2) << "a recording where the times are to go: " << o.err;
  EXPECT_FALSE(fs::exists("QV1.SAV"));
  // Anywhere else is written as asked.
  EXPECT_EQ(run({"--headless", "--script", script, "--record", "game.txt"}).status, 0);
  EXPECT_TRUE(slurp("game.txt").starts_with("# Quorvane replay"));
}

// With no room for the replays (a file where their folder goes) the time is
// saved all the same, and the name entry says its replay was not kept.
TEST_F(ReplayProgram, AReplayThatCannotBeKeptIsToldAndTheTimeStays) {
  std::ofstream("replays") << "not a folder";
  std::string told = name("told.json");
  std::string script = solve("Ann");
  script.replace(script.rfind("wait 1500\n"), 10, "wait 300\ndump " + told + "\nclick 320 300\nwait 500\n");
  Outcome r = run_script(script, {"--seed", std::to_string(SEED)});
  ASSERT_EQ(r.status, 0) << r.err;
  json::Value d = read_dump(told);
  EXPECT_EQ(d["name_entry"]["phase"].string, "replay not kept");
  std::string file = slurp("QV1.SAV");
  ASSERT_EQ(file.size(), 428u);
  EXPECT_EQ(std::string(file.c_str() + 4 + 12), "Ann");
  EXPECT_EQ(slurp("replays"), "not a folder");
  fs::remove("replays");
}

// A replay watched in the window plays against a scratch folder; where none
// can be made it is refused before anything opens, rather than played
// against the player's own best times, where its ranked time would be saved.
TEST_F(ReplayProgram, AReplayWithNoScratchFolderIsRefused) {
  std::string recording = name("recording.txt");
  ASSERT_EQ(run_script(solve("Ann"), {"--seed", std::to_string(SEED), "--record", recording}).status, 0);
  fs::remove("QV1.SAV");
  fs::remove_all("replays");
  const char* tmp = std::getenv("TMPDIR");
  std::string was = tmp ? tmp : "";
  setenv("TMPDIR", (fs::current_path() / name("no-such-folder")).c_str(), 1);
  Outcome o = run({"--replay", recording});
  if (tmp)
    setenv("TMPDIR", was.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_NE(o.err.find("--replay: cannot make a scratch folder"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists("QV1.SAV"));
  EXPECT_FALSE(fs::exists("replays"));
}

}  // namespace replay_program_test
