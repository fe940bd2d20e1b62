// The whole program against hostile surroundings besides the save: a
// capture whose path is a device or whose write fails, a pipe at the splash
// picture's name, an endless script, and standard output with no reader.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/headless_run.h"

namespace program_faults_test {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;  // the exit status, 128 + a signal, or -1 when it had to be stopped
  std::string out;
};

// Runs the game with these arguments in the current folder, stopping it
// after `limit_s` seconds. `stdout_pipe_closed`: standard output is a pipe
// nobody reads any more.
Ran run_game(const std::vector<std::string>& args, rlim_t size_limit = 0, bool stdout_pipe_closed = false,
             int limit_s = 60) {
  int pipe_fds[2] = {-1, -1};
  if (stdout_pipe_closed && pipe(pipe_fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY), o = open("run.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(stdout_pipe_closed ? pipe_fds[1] : o, 1);
    dup2(o, 2);
    if (stdout_pipe_closed) close(pipe_fds[0]);
    if (size_limit > 0) {
      rlimit limit{size_limit, size_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<std::string> all{qvtest::binary(), "--data-dir", "."};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (stdout_pipe_closed) {
    close(pipe_fds[0]);  // no reader: a write there raises SIGPIPE
    close(pipe_fds[1]);
  }
  Ran r;
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(limit_s);
  int st = 0;
  for (;;) {
    if (waitpid(pid, &st, WNOHANG) == pid) {
      r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      break;
    }
    if (std::chrono::steady_clock::now() > give_up) {
      kill(pid, SIGKILL);
      waitpid(pid, &st, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  r.out = qvtest::slurp("run.out");
  return r;
}

Ran run_script(const std::string& script, rlim_t size_limit = 0, bool stdout_pipe_closed = false) {
  std::ofstream("script.txt") << script;
  return run_game({"--headless", "--script", "script.txt"}, size_limit, stdout_pipe_closed);
}

class ProgramFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(qvtest::binary())) << qvtest::binary();
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
  }
};

// A capture that cannot be written is reported and ends the run with 3, and
// whatever was at its path stays as it was: a device node is never
// removed, an old file never cut short, and nothing is left beside it.
TEST_F(ProgramFaults, ACaptureThatFailsLeavesWhatWasThere) {
  const bool can_mknod = geteuid() == 0;
  struct Case {
    const char* what;
    const char* command;  // "snapshot" or "dump"
    bool device;          // a full device (1,7) at the path; else a file "old"
    rlim_t size_limit;
  } cases[] = {
      {"snapshot to a full device", "snapshot", true, 0},
      {"dump to a full device", "dump", true, 0},
      {"snapshot over a file, past a file-size limit", "snapshot", false, 300},
      {"dump over a file, past a file-size limit", "dump", false, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.device) {
      if (!can_mknod || mknod("capture", S_IFCHR | 0666, makedev(1, 7)) != 0) {
        std::printf("skipped: no device node can be made here\n");
        continue;
      }
    } else {
      std::ofstream("capture") << "old";
      chmod("capture", 0640);
    }
    Ran r = run_script(std::string("wait 100\n") + c.command + " capture\n", c.size_limit);
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find("capture"), std::string::npos) << "the failure is reported: " << r.out;
    struct stat st;
    ASSERT_EQ(lstat("capture", &st), 0) << "the path is gone";
    if (c.device) {
      EXPECT_TRUE(S_ISCHR(st.st_mode));
      EXPECT_EQ(st.st_rdev, makedev(1, 7));
    } else {
      EXPECT_EQ(qvtest::slurp("capture"), "old");
      EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(".")) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"capture", "run.out", "script.txt"})) << "nothing left beside it";
  }

  // Written well, a capture replaces the old file and keeps its mode.
  SetUp();
  std::ofstream("capture.json") << "old";
  chmod("capture.json", 0600);
  Ran r = run_script("wait 100\ndump capture.json\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(qvtest::slurp("capture.json").substr(0, 1), "{");
  struct stat st;
  ASSERT_EQ(stat("capture.json", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Something other than a plain file at the splash picture's name is no
// picture: start-up goes on at once instead of waiting for a writer.
TEST_F(ProgramFaults, APipeAtTheSplashNameIsNoPicture) {
  ASSERT_EQ(mkfifo("TARVELIN.PCX", 0644), 0);
  Ran r = run_script("wait 100\ndump menu.json\n");
  EXPECT_EQ(r.status, 0) << "start-up hung or failed: " << r.out;
  EXPECT_EQ(qvtest::read_dump("menu.json")["game"].integer(), 0) << "the menu came";
}

// An endless script is refused before anything runs, as a malformed one is.
TEST_F(ProgramFaults, AScriptPastItsLimitIsRefused) {
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {{"an endless device", "/dev/zero"}, {"a file past 16 MiB", "big.txt"}};
  {
    std::ofstream big("big.txt");
    std::string line(1023, '#');
    for (int i = 0; i < 16 * 1024 + 1; i++) big << line << '\n';
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ran r = run_game({"--headless", "--script", c.path});
    EXPECT_EQ(r.status, 2) << r.out.substr(0, 300);
    EXPECT_NE(r.out.find("larger than 16 MiB"), std::string::npos) << r.out.substr(0, 300);
  }
}

// With nobody reading standard output any more, the farewell's echo is
// lost, not the game: it ends normally.
TEST_F(ProgramFaults, AFarewellWithNoReaderEndsNormally) {
  Ran r = run_script("wait 300\nclick 575 333\nwait 1000\n", 0, true);
  EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace program_faults_test
