// The whole program saving a ranked time under faults from outside: files of
// the player's own beside QV1.SAV, the file's mode, a file-size limit, a
// hang-up or an end request during the name entry, and a second game saving
// in the same folder. Each case plants its folder, plays a solved Vuzo 10
// dial up to the name entry, and looks at what is there afterwards and what
// the player was told. The game's dumps go through named pipes, which also
// hold it at a chosen moment (a dump waits until the pipe is read).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless_json.h"
#include "support/headless_run.h"
#include "support/vuzo10_solution.h"

namespace save_faults_test {

namespace json = qvtest::json;
namespace fs = std::filesystem;
using qvtest::le16;

constexpr unsigned SEED = 31;

// Starts the game headless on `script` in the current folder, with a
// file-size limit when one is given and standard output into `out`.
pid_t start_game(const std::string& script_file, const std::string& out, rlim_t size_limit = 0) {
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY), o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(o, 1);
    dup2(o, 2);
    if (size_limit > 0) {
      rlimit limit{size_limit, size_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::string bin = qvtest::binary(), seed = std::to_string(SEED);
    execl(bin.c_str(), bin.c_str(), "--data-dir", ".", "--headless", "--script", script_file.c_str(), "--seed",
          seed.c_str(), (char*)nullptr);
    _exit(127);
  }
  return pid;
}

// The exit status, or 128 + the signal that ended it, as a shell shows it.
int wait_game(pid_t pid) {
  int st = 0;
  if (waitpid(pid, &st, 0) != pid) return -1;
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// Reads one dump the game writes into the pipe at `path`; the game waits at
// that dump until this opens the pipe. Empty when nothing came in time.
std::string read_pipe(const std::string& path, pid_t game) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return "";
  std::string text;
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    int n = poll(&p, 1, 100);
    if (n > 0 && (p.revents & POLLIN)) {
      char buf[4096];
      ssize_t got = read(fd, buf, sizeof buf);
      if (got > 0) {
        text.append(buf, (size_t)got);
        continue;
      }
      if (!text.empty()) break;
    } else if (n > 0 && (p.revents & POLLHUP)) {
      break;
    }
    if (std::chrono::steady_clock::now() > give_up) break;
    int st;
    if (text.empty() && waitpid(game, &st, WNOHANG) == game) {
      ADD_FAILURE() << "the game ended before it wrote " << path << " (status " << st << ")";
      break;
    }
  }
  close(fd);
  return text;
}

json::Value parse(const std::string& text, const std::string& what) {
  json::Value v;
  std::string error;
  EXPECT_TRUE(json::parse(text, v, error)) << what << ": " << error << ": " << text.substr(0, 200);
  return v;
}

// Files as a folder holds them: name, mode bits and bytes.
struct Planted {
  std::string name;
  mode_t mode;
  std::string bytes;
};

void plant(const Planted& p) {
  std::ofstream(p.name, std::ios::binary) << p.bytes;
  chmod(p.name.c_str(), p.mode);
}

std::vector<std::string> entries() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A valid QV1.SAV whose only time is Vuzo 10's first place, `who` at `time`.
std::string save_file_with(const std::string& who, int16_t time) {
  std::string f(428, '\0');
  std::memcpy(&f[0], "Q&V\x01", 4);
  for (int r = 0; r < 10; r++)
    for (int p = 0; p < 3; p++) {
      int16_t t = r == 0 && p == 2 ? time : 9999;
      f[4 + 42 * r + 36 + 2 * p] = (char)(t & 0xFF);
      f[4 + 42 * r + 37 + 2 * p] = (char)((uint16_t)t >> 8);
    }
  std::memcpy(&f[4 + 24], who.c_str(), who.size() + 1);
  int32_t sum = 23 * 9999 + time;
  std::memcpy(&f[424], &sum, 4);
  return f;
}

// Vuzo 10's column of a file: "name time" per row.
std::vector<std::string> vuzo10_column(const std::string& file) {
  std::vector<std::string> rows;
  if (file.size() != 428) return rows;
  for (int r = 0; r < 8; r++) {
    int16_t t = le16(file, 4 + 42 * r + 40);
    if (t == 9999) break;
    rows.push_back(std::string(file.c_str() + 4 + 42 * r + 24) + " " + std::to_string(t));
  }
  return rows;
}

std::vector<std::string> vuzo10_board(const json::Value& dump) {
  std::vector<std::string> rows;
  for (int r = 0; r < 8; r++) {
    int64_t t = dump["hi_score"][r]["times"][2].integer();
    if (t == 9999) break;
    rows.push_back(dump["hi_score"][r]["names"][2].string + " " + std::to_string(t));
  }
  return rows;
}

bool check_value_holds(const std::string& file) {
  if (file.size() != 428) return false;
  int32_t sum = 0, stored;
  for (int r = 0; r < 8; r++)
    for (int p = 0; p < 3; p++) sum += le16(file, 4 + 42 * r + 36 + 2 * p);
  std::memcpy(&stored, file.data() + 424, 4);
  return file.size() == 428 && file.compare(0, 4, std::string("Q&V\x01", 4)) == 0 && stored == sum;
}

class SaveFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(qvtest::binary())) << qvtest::binary();
    if (solved_.empty()) find_solution();
    for (const std::string& n : entries()) fs::remove_all(n);
  }

  // The solved dial up to the name entry, and its time, from a first run
  // that reads the scramble's offsets (the same on every run of the seed).
  static void find_solution() {
    std::ofstream("first.txt") << qvtest::OPEN_VUZO10 << "dump first.json\n";
    pid_t pid = start_game("first.txt", "first.out");
    ASSERT_EQ(wait_game(pid), 0);
    solved_ = qvtest::vuzo10_solved(qvtest::read_dump("first.json")) + "wait 4500\n";
    std::ofstream("time.txt") << solved_ << "dump time.json\n";
    ASSERT_EQ(wait_game(start_game("time.txt", "time.out")), 0);
    json::Value t = qvtest::read_dump("time.json");
    ASSERT_TRUE(t.has("name_entry"));
    time_ = (int16_t)(t["clock"][0].integer() * 100 + t["clock"][1].integer());
    for (const char* n : {"first.txt", "first.out", "first.json", "time.txt", "time.out", "time.json"}) fs::remove(n);
  }

  static std::string solved_;
  static int16_t time_;
};
std::string SaveFaults::solved_;
int16_t SaveFaults::time_ = 0;

enum class Action {
  Name,        // types the name and Enter, goes on to the menu
  SizeLimit,   // the same, with a file-size limit of 100 bytes
  Hangup,      // types "Bo", then a signal comes while the entry waits
  Terminate,   //
  Interrupt,   //
  SecondGame,  // another game names "Bob" and saves while this one's entry waits
};

TEST_F(SaveFaults, SavingKeepsEveryRankedTimeAndHarmsNoOtherFile) {
  const std::string old_table = save_file_with("Old", 5959);
  struct Case {
    const char* what;
    std::vector<Planted> before;  // besides QV1.SAV below
    bool table_before;            // QV1.SAV holds Old at 59:59
    mode_t table_mode;
    Action action;
    int status;
    std::vector<std::string> column_after;  // Vuzo 10's column in QV1.SAV after
    mode_t mode_after;
    const char* told;  // what the entry says after the name: "not saved", or "" when it went on
  };
  const std::string T = std::to_string(time_);
  const Case cases[] = {
      {"copies of the player's own beside the file",
       {{"QV1.SAV.backup", 0644, "mine"},
        {"QV1.SAV.241224", 0644, "dated"},
        {"QV1.SAV.keep01", 0444, "kept"},
        {".QV1.SAV.1.new", 0644, "look-alike"}},
       true,
       0644,
       Action::Name,
       0,
       {"Ann " + T, "Old 5959"},
       0644,
       ""},
      {"a private table stays private", {}, true, 0600, Action::Name, 0, {"Ann " + T, "Old 5959"}, 0600, ""},
      {"a shared table stays shared", {}, true, 0666, Action::Name, 0, {"Ann " + T, "Old 5959"}, 0666, ""},
      {"a file-size limit is a full disk", {}, true, 0644, Action::SizeLimit, 0, {"Old 5959"}, 0644, "not saved"},
      {"a hang-up keeps the name typed so far", {}, false, 0644, Action::Hangup, 0, {"Bo " + T}, 0644, ""},
      {"an end request keeps it too", {}, false, 0644, Action::Terminate, 0, {"Bo " + T}, 0644, ""},
      {"Ctrl+C keeps it too", {}, false, 0644, Action::Interrupt, 0, {"Bo " + T}, 0644, ""},
      {"a second game saving meanwhile",
       {},
       true,
       0644,
       Action::SecondGame,
       0,
       {"Bob " + T, "Ann " + T, "Old 5959"},
       0644,
       ""},
  };
  const mode_t mask = [] {
    mode_t m = umask(0);
    umask(m);
    return m;
  }();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (const Planted& p : c.before) plant(p);
    if (c.table_before) plant({"QV1.SAV", c.table_mode, old_table});
    std::vector<std::string> before = entries();
    before.insert(before.end(), {"game.out", "game.txt"});

    std::string script = solved_;
    bool by_signal = c.action == Action::Hangup || c.action == Action::Terminate || c.action == Action::Interrupt;
    if (by_signal) {
      // Held at the second pipe while the signal comes; without it the
      // entry would go on to "BoZ".
      script += "type Bo\nwait 200\ndump ready.pipe\ndump hold.pipe\nwait 5000\ntype Z\nkey Enter\nwait 500\n";
    } else {
      if (c.action == Action::SecondGame) script += "dump ready.pipe\ndump hold.pipe\n";
      script += "type Ann\nkey Enter\nwait 300\ndump told.pipe\nclick 320 200\nwait 500\ndump menu.pipe\n";
    }
    std::ofstream("game.txt") << script;
    for (const char* p : {"ready.pipe", "hold.pipe", "told.pipe", "menu.pipe"}) ASSERT_EQ(mkfifo(p, 0600), 0);

    pid_t game = start_game("game.txt", "game.out", c.action == Action::SizeLimit ? 100 : 0);
    std::string told, menu;
    if (by_signal) {
      EXPECT_EQ(parse(read_pipe("ready.pipe", game), "ready")["name_entry"]["name"].string, "Bo");
      kill(game, c.action == Action::Hangup ? SIGHUP : c.action == Action::Terminate ? SIGTERM : SIGINT);
      read_pipe("hold.pipe", game);
    } else {
      if (c.action == Action::SecondGame) {
        EXPECT_TRUE(parse(read_pipe("ready.pipe", game), "ready").has("name_entry")) << "held at the entry";
        std::ofstream("second.txt") << solved_ << "type Bob\nkey Enter\nwait 500\n";
        EXPECT_EQ(wait_game(start_game("second.txt", "second.out")), 0) << qvtest::slurp("second.out");
        EXPECT_EQ(vuzo10_column(qvtest::slurp("QV1.SAV")), (std::vector<std::string>{"Bob " + T, "Old 5959"}));
        fs::remove("second.txt");
        fs::remove("second.out");
        read_pipe("hold.pipe", game);
      }
      told = read_pipe("told.pipe", game);
      menu = read_pipe("menu.pipe", game);
    }
    int status = wait_game(game);
    EXPECT_EQ(status, c.status) << qvtest::slurp("game.out");

    // What is there after: the player's files as they were, no leftover.
    for (const Planted& p : c.before) {
      struct stat st;
      if (stat(p.name.c_str(), &st) != 0) {
        ADD_FAILURE() << p.name << " is gone";
        continue;
      }
      EXPECT_EQ(st.st_mode & 0777, p.mode) << p.name;
      EXPECT_EQ(qvtest::slurp(p.name), p.bytes) << p.name;
    }
    std::vector<std::string> after = entries(), want = before;
    for (const char* p : {"ready.pipe", "hold.pipe", "told.pipe", "menu.pipe"}) want.push_back(p);
    // A saved time keeps its game's replay beside it.
    if (std::string(c.told) != "not saved") want.push_back("replays");
    if (!c.table_before) want.push_back("QV1.SAV");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(after, want) << "nothing left behind, nothing removed";

    std::string file = qvtest::slurp("QV1.SAV");
    EXPECT_TRUE(check_value_holds(file));
    EXPECT_EQ(vuzo10_column(file), c.column_after);
    struct stat st;
    EXPECT_EQ(stat("QV1.SAV", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.table_before ? c.mode_after : 0666 & ~mask);

    // What the player was told, and the board shown afterwards.
    if (by_signal) continue;  // ended at the entry, "Bo" kept
    json::Value t = parse(told, "told");
    EXPECT_EQ(t.has("name_entry") ? t["name_entry"]["phase"].string : "", c.told);
    json::Value m = parse(menu, "menu");
    EXPECT_EQ(m["game"].integer(), 0) << "on the menu";
    std::vector<std::string> board = vuzo10_board(m), shown = c.column_after;
    if (c.action == Action::SizeLimit) shown = {"Ann " + T, "Old 5959"};  // kept for the run
    EXPECT_EQ(board, shown) << "the board shows every time ranked";
  }
}

// A time the file refused (made read-only for a while) is kept on the
// board, and goes into the file as the game ends, by the farewell or a
// close, once the file can be written again.
TEST_F(SaveFaults, ARefusedTimeIsSavedAsTheGameEnds) {
  struct Case {
    const char* what;
    const char* leave;
  } cases[] = {{"the farewell", "click 575 333\nwait 6000\n"}, {"a close", "close\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    plant({"QV1.SAV", 0444, save_file_with("Old", 5959)});
    std::ofstream("game.txt") << solved_ << "type Ann\nkey Enter\nwait 300\ndump told.pipe\nclick 320 200\nwait 500\n"
                              << "dump menu.pipe\n"
                              << c.leave;
    for (const char* p : {"told.pipe", "menu.pipe"}) ASSERT_EQ(mkfifo(p, 0600), 0);
    pid_t game = start_game("game.txt", "game.out");
    EXPECT_EQ(parse(read_pipe("told.pipe", game), "told")["name_entry"]["phase"].string, "not saved");
    // Held at the menu's dump until it is read.
    EXPECT_EQ(vuzo10_column(qvtest::slurp("QV1.SAV")), std::vector<std::string>{"Old 5959"});
    ASSERT_EQ(chmod("QV1.SAV", 0644), 0);
    std::string menu = read_pipe("menu.pipe", game);
    EXPECT_EQ(vuzo10_board(parse(menu, "menu")),
              (std::vector<std::string>{"Ann " + std::to_string(time_), "Old 5959"}));
    EXPECT_EQ(wait_game(game), 0) << qvtest::slurp("game.out");
    EXPECT_EQ(vuzo10_column(qvtest::slurp("QV1.SAV")),
              (std::vector<std::string>{"Ann " + std::to_string(time_), "Old 5959"}));
  }
}

// Three games ranking in one folder: all start on the same (missing) file
// and reach their name entries before any of them saves; each then names
// and saves in turn, and every time reaches the file and the last board.
TEST_F(SaveFaults, GamesSavingInOneFolderKeepEachOthersTimes) {
  const char* names[] = {"Ann", "Bob", "Cy"};
  const char* stages[] = {"-started.pipe", "-entry.pipe", "-hold.pipe", "-menu.pipe"};
  std::vector<pid_t> games;
  for (int g = 0; g < 3; g++) {
    std::string n = names[g];
    std::ofstream(n + ".txt") << "dump " << n << "-started.pipe\n"
                              << solved_ << "dump " << n << "-entry.pipe\ndump " << n << "-hold.pipe\ntype " << n
                              << "\nkey Enter\nwait 500\ndump " << n << "-menu.pipe\n";
    for (const char* stage : stages) ASSERT_EQ(mkfifo((n + stage).c_str(), 0600), 0);
    games.push_back(start_game(n + ".txt", n + ".out"));
  }
  auto stage = [&](int g, int k) { return read_pipe(std::string(names[g]) + stages[k], games[g]); };
  for (int g = 0; g < 3; g++) stage(g, 0);
  for (int g = 0; g < 3; g++) EXPECT_TRUE(parse(stage(g, 1), "entry").has("name_entry"));
  json::Value last;
  for (int g = 0; g < 3; g++) {
    stage(g, 2);
    last = parse(stage(g, 3), "menu");
    EXPECT_EQ(wait_game(games[g]), 0);
  }
  const std::string T = std::to_string(time_);
  const std::vector<std::string> all{"Ann " + T, "Bob " + T, "Cy " + T};
  EXPECT_EQ(vuzo10_column(qvtest::slurp("QV1.SAV")), all);
  EXPECT_EQ(vuzo10_board(last), all);
}

}  // namespace save_faults_test
