// The game as `make install` left it in a DESTDIR (install_destdir.sh), run
// headless as a desktop would start it: a fresh home folder, nothing but
// HOME and PATH in the environment, started in an empty folder. A won Dizu 9
// board's time lands in the data folder the desktop's rule gives (or the
// one --data-dir names) and nowhere else; --help and the farewell name that
// file; a folder that cannot be made or written is told on the name-entry
// screen and loses nothing; the splash picture comes from the data folder
// first, then from the install.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_json.h"
#include "headless_png.h"
#include "support/dizu9_solution.h"
#include "support/headless_run.h"
#include "support/save_file_check.h"

namespace installed_game_test {

namespace fs = std::filesystem;
namespace json = qvtest::json;

// The installed game shows its splash picture for three seconds first.
constexpr const char* OPEN_DIZU9 = "wait 3500\nclick 320 132\nwait 400\n";
constexpr const char* CLICK_CHECK = "click 500 335\n";
constexpr const char* MENU_QUIT_AND_FAREWELL = "click 575 333\nwait 20000\n";
constexpr unsigned SEED = 77;

fs::path installed() { return QV_INSTALLED; }
fs::path installed_program() { return installed() / "usr/bin/quorvane"; }

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs `program` in `cwd` with exactly `env`; its output goes to files in
// `logs`, which is not part of what the run may touch.
Outcome run_in(const fs::path& program, const fs::path& cwd, const std::vector<std::string>& env,
               const std::vector<std::string>& args, const fs::path& logs) {
  static int count = 0;
  std::string base = (logs / ("run" + std::to_string(++count))).string();
  std::string out = base + ".out", err = base + ".err";
  std::vector<std::string> argv_s{program.string()};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_s = env;
  for (auto& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY), o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
        e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    dup2(in, 0), dup2(o, 1), dup2(e, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  Outcome r;
  int st = 0;
  if (pid > 0 && waitpid(pid, &st, 0) == pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
  r.out = qvtest::slurp(out);
  r.err = qvtest::slurp(err);
  return r;
}

// Every file and folder below `top`, sorted.
std::vector<std::string> entries_below(const fs::path& top) {
  std::vector<std::string> found;
  if (!fs::exists(top)) return found;
  for (const auto& e : fs::recursive_directory_iterator(top)) found.push_back(fs::relative(e.path(), top).string());
  std::sort(found.begin(), found.end());
  return found;
}

int mode_of(const fs::path& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 ? (int)(st.st_mode & 07777) : -1;
}

// What the farewell on standard output says after "Your best times are
// kept in": on that row, or on the rows after it when the path is long.
std::string farewell_place(const std::string& out) {
  std::vector<std::string> rows;
  std::istringstream in(out);
  const std::string side = "\u2551";
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(side)) line.erase(0, side.size());
    if (line.ends_with(side)) line.erase(line.size() - side.size());
    size_t a = line.find_first_not_of(' '), b = line.find_last_not_of(' ');
    rows.push_back(a == std::string::npos ? "" : line.substr(a, b - a + 1));
  }
  const std::string lead = "Your best times are kept in";
  for (size_t i = 0; i < rows.size(); i++) {
    if (!rows[i].starts_with(lead)) continue;
    if (rows[i].size() > lead.size() + 1 && rows[i].ends_with("."))
      return rows[i].substr(lead.size() + 1, rows[i].size() - lead.size() - 2);
    std::string path;
    for (size_t k = i + 1; k < rows.size() && k <= i + 2 && !rows[k].starts_with("Come back"); k++) path += rows[k];
    return path;
  }
  return "";
}

// One player's machine: a home folder, an empty folder to start in, and the
// scripts and dumps kept apart from both.
class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(installed_program()))
      GTEST_SKIP() << "no installed game at " << installed_program() << " (install_destdir was skipped)";
    logs = fs::absolute(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(logs);
    fs::create_directories(logs);
    // A short path, so that the farewell shows it on one row.
    char name[] = "/tmp/quorvane-machine-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    machine = name;
    for (const char* d : {"home", "start"}) fs::create_directories(machine / d);
  }
  void TearDown() override {
    if (machine.empty()) return;
    std::error_code ec;
    fs::permissions(machine / "locked", fs::perms::owner_all, ec);
    fs::remove_all(machine, ec);
  }

  std::vector<std::string> environment(const std::vector<std::string>& more = {}) const {
    std::vector<std::string> env{"HOME=" + (machine / "home").string(), "PATH=/usr/bin:/bin"};
    env.insert(env.end(), more.begin(), more.end());
    return env;
  }

  Outcome play(const std::string& script, const std::vector<std::string>& env, std::vector<std::string> args,
               const fs::path& program = installed_program()) {
    static int count = 0;
    fs::path path = logs / ("script" + std::to_string(++count) + ".txt");
    std::ofstream(path) << script;
    args.insert(args.end(), {"--headless", "--script", path.string(), "--seed", std::to_string(SEED)});
    return run_in(program, machine / "start", env, args, logs);
  }

  // The clicks that solve the seed's Dizu 9 board, read from a first run.
  std::string solving_clicks(const std::vector<std::string>& env, const std::vector<std::string>& args) {
    std::string dump = (logs / "board.json").string();
    Outcome r = play(std::string(OPEN_DIZU9) + "dump " + dump + "\n", env, args);
    EXPECT_EQ(r.status, 0) << r.err;
    json::Value v = qvtest::read_dump(dump);
    qvtest::Grid values = qvtest::grid_of(v["dizu9"]["values"]);
    EXPECT_EQ(values.size(), 11u);
    if (values.size() != 11u) return "";
    return qvtest::clicks_on(qvtest::targets_of(values));
  }

  // Solves the board, enters `player` and, when `refused`, clicks the
  // notice away; the menu's dump afterwards, then the farewell.
  Outcome win(const std::vector<std::string>& env, const std::vector<std::string>& args, const std::string& player,
              bool refused, json::Value& entry, json::Value& menu) {
    std::string clicks = solving_clicks(env, args);
    std::string entry_dump = (logs / "entry.json").string(), menu_dump = (logs / "menu.json").string();
    std::string script = std::string(OPEN_DIZU9) + "wait 2000\n" + clicks + CLICK_CHECK + "wait 300\ntype " + player +
                         "\nkey Enter\nwait 500\ndump " + entry_dump + "\n";
    if (refused) script += "click 320 300\nwait 500\n";
    script += "dump " + menu_dump + "\n" + MENU_QUIT_AND_FAREWELL;
    Outcome r = play(script, env, args);
    entry = qvtest::read_dump(entry_dump);
    menu = qvtest::read_dump(menu_dump);
    return r;
  }

  fs::path machine, logs;
};

// Where the time goes, by the desktop's rule or the command line, and what
// --help and the farewell say of it.
TEST_F(InstalledGame, AWonTimeIsKeptInTheDataFolderAndNowhereElse) {
  struct Case {
    const char* name;
    std::vector<std::string> env, args;
    std::vector<std::string> there;  // folders there before the game starts
    std::string file;                // below the machine folder
    std::string shown;               // as the farewell names it
    std::vector<std::string> made;   // every folder the save made, each private
  };
  const std::string m = machine.string();
  const std::vector<std::string> share{"home/.local", "home/.local/share"};
  const Case cases[] = {
      {"a home with ~/.local/share, no XDG_DATA_HOME",
       {},
       {},
       share,
       "home/.local/share/quorvane/QV1.SAV",
       "~/.local/share/quorvane/QV1.SAV",
       {"home/.local/share/quorvane"}},
      {"XDG_DATA_HOME set",
       {"XDG_DATA_HOME=" + m + "/xdg"},
       {},
       {"xdg"},
       "xdg/quorvane/QV1.SAV",
       m + "/xdg/quorvane/QV1.SAV",
       {"xdg/quorvane"}},
      {"a relative XDG_DATA_HOME, which the rule ignores",
       {"XDG_DATA_HOME=xdg"},
       {},
       share,
       "home/.local/share/quorvane/QV1.SAV",
       "~/.local/share/quorvane/QV1.SAV",
       {"home/.local/share/quorvane"}},
      {"--data-dir",
       {"XDG_DATA_HOME=" + m + "/xdg"},
       {"--data-dir", m + "/saves"},
       {},
       "saves/QV1.SAV",
       m + "/saves/QV1.SAV",
       {"saves"}},
      {"--data-dir inside the home folder",
       {},
       {"--data-dir=" + m + "/home/games/quorvane"},
       {"home/games"},
       "home/games/quorvane/QV1.SAV",
       "~/games/quorvane/QV1.SAV",
       {"home/games/quorvane"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(machine);
    fs::create_directories(machine / "home");
    fs::create_directories(machine / "start");
    for (const std::string& d : c.there) fs::create_directories(machine / d);
    std::vector<std::string> env = environment(c.env);

    Outcome help = run_in(
        installed_program(), machine / "start", env,
        [&] {
          std::vector<std::string> a = c.args;
          a.push_back("--help");
          return a;
        }(),
        logs);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("\nBest times: " + (machine / c.file).string() + "\n"), std::string::npos) << help.out;

    std::string player = "Player" + std::to_string(++n);
    json::Value entry, menu;
    Outcome r = win(env, c.args, player, false, entry, menu);
    ASSERT_EQ(r.status, 0) << r.err;
    int t = (int)menu["hi_score"][0]["times"][1].integer();
    EXPECT_EQ(menu["hi_score"][0]["names"][1].string, player);
    EXPECT_GE(t, 3);

    // Beside the file, the replay of the game that made the time.
    std::string folder = fs::path(c.file).parent_path().string(), replays = folder + "/replays";
    std::string kept = replays + "/dizu9-place1-" + std::to_string(t / 100) + "m" + (t % 100 < 10 ? "0" : "") +
                       std::to_string(t % 100) + "s-" + player + "-";
    std::vector<std::string> want = c.made, seen = entries_below(machine);
    want.insert(want.end(), c.there.begin(), c.there.end());
    want.insert(want.end(), {"home", "start", c.file, replays});
    std::sort(want.begin(), want.end());
    size_t kept_files =
        std::erase_if(seen, [&](const std::string& e) { return e.starts_with(kept) && e.ends_with(".txt"); });
    EXPECT_EQ(kept_files, 1u) << "one replay, named for its puzzle, place, time and player";
    EXPECT_EQ(seen, want) << "the file and its folders, and nothing else anywhere";
    EXPECT_EQ(mode_of(machine / replays), 0700) << "as private as the folder it is in";
    qvtest::expect_first_time_only(qvtest::slurp((machine / c.file).string()), 1, player, t);
    for (const std::string& d : c.made) EXPECT_EQ(mode_of(machine / d), 0700) << d;
    EXPECT_EQ(farewell_place(r.out), c.shown) << "the farewell names the file:\n" << r.out;

    // The next start reads it back: the board shows the time.
    std::string again = (logs / "again.json").string();
    Outcome next = play("wait 3500\ndump " + again + "\n", env, c.args);
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(qvtest::read_dump(again)["hi_score"][0]["times"][1].integer(), t);
  }
}

// As an unwritable folder was on DOS, but told: the name-entry screen says
// the time could not be saved, the board keeps it for the run, and nothing
// is written anywhere.
TEST_F(InstalledGame, AFolderThatCannotBeWrittenIsToldAndLosesNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> env, args;
  };
  const std::string m = machine.string();
  const Case cases[] = {
      {"a home with no ~/.local/share, which is never made", {}, {}},
      {"a read-only data folder", {}, {"--data-dir", m + "/locked"}},
      {"a read-only folder above it", {"XDG_DATA_HOME=" + m + "/locked"}, {}},
      {"a file where the folder should be", {"XDG_DATA_HOME=" + m + "/a-file"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(machine);
    fs::create_directories(machine / "home");
    fs::create_directories(machine / "start");
    fs::create_directories(machine / "locked");
    std::ofstream(machine / "a-file") << "not a folder\n";
    fs::permissions(machine / "locked", fs::perms::owner_read | fs::perms::owner_exec);

    json::Value entry, menu;
    Outcome r = win(environment(c.env), c.args, "Kept", true, entry, menu);
    fs::permissions(machine / "locked", fs::perms::owner_all);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(entry["name_entry"]["phase"].string, "not saved");
    EXPECT_EQ(menu["hi_score"][0]["names"][1].string, "Kept");
    EXPECT_GE(menu["hi_score"][0]["times"][1].integer(), 3);
    EXPECT_EQ(entries_below(machine), (std::vector<std::string>{"a-file", "home", "locked", "start"}))
        << "nothing written";
  }
}

// Index-8 pixels of the menu: what the splash left under it.
std::vector<bool> splash_left(const std::string& png) {
  qvtest::StoredPng p = qvtest::read_stored_png(png);
  EXPECT_TRUE(p.ok) << png;
  std::vector<bool> left;
  for (uint8_t v : p.indices) left.push_back(v == 8);
  return left;
}

// A one-bit PCX picture the size of the game's, every pixel set.
void write_solid_splash(const fs::path& path) {
  std::vector<unsigned char> b(128, 0);
  b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 1, b[65] = 1;
  auto word = [&](int at, int v) { b[at] = (unsigned char)(v & 0xFF), b[at + 1] = (unsigned char)(v >> 8); };
  word(8, 399), word(10, 299), word(66, 50);
  for (int line = 0; line < 300; line++) b.insert(b.end(), {0xC0 | 50, 0xFF});
  std::ofstream(path, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
}

TEST_F(InstalledGame, TheSplashComesFromTheDataFolderFirstThenTheInstall) {
  ASSERT_EQ(mode_of(installed() / "usr/share/quorvane/TARVELIN.PCX"), 0444);
  fs::path data = machine / "data";
  fs::create_directories(data);
  auto menu_after_start = [&](const fs::path& program, const char* name) {
    std::string png = (logs / name).string();
    Outcome r = play("wait 3500\nsnapshot " + png + "\n", environment(), {"--data-dir", data.string()}, program);
    EXPECT_EQ(r.status, 0) << r.err;
    return splash_left(png);
  };
  // The build tree's program has no install beside it: no splash at all.
  std::vector<bool> none = menu_after_start(qvtest::binary(), "none.png");
  std::vector<bool> ours = menu_after_start(installed_program(), "installed.png");
  write_solid_splash(data / "TARVELIN.PCX");
  std::vector<bool> own = menu_after_start(installed_program(), "own.png");
  ASSERT_EQ(none.size(), 640u * 350u);
  ASSERT_EQ(ours.size(), none.size());
  ASSERT_EQ(own.size(), none.size());

  long n_none = std::count(none.begin(), none.end(), true), n_ours = std::count(ours.begin(), ours.end(), true),
       n_own = std::count(own.begin(), own.end(), true);
  EXPECT_GT(n_ours, n_none + 1000) << "the installed picture shows under the menu";
  // The player's solid picture covers every pixel the installed one does.
  long missing = 0;
  for (size_t i = 0; i < ours.size(); i++) missing += ours[i] && !own[i];
  EXPECT_EQ(missing, 0);
  EXPECT_GT(n_own, n_ours + 1000) << "the player's own picture, not the installed one";
  EXPECT_EQ(entries_below(machine), (std::vector<std::string>{"data", "data/TARVELIN.PCX", "home", "start"}))
      << "start-up writes nothing";
}

}  // namespace installed_game_test
