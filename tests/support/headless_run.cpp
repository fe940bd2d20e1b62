// Running the quorvane binary from a test, headless.
#include "support/headless_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

// Runs the program under test as a child process and hands back its exit status and output. The
// run functions choose file names from the current test, spawn sends the child's output to those
// files, and finish waits for the child before reading them. Runs within one test reuse the same
// names, so a later run overwrites what an earlier one wrote.
extern char** environ;

namespace qvtest {

std::string binary() {
  const char* b = std::getenv("QV_BINARY");
  return b ? b : "";
}

std::string name(const std::string& suffix) {
  // Works only while a test is running, since current_test_info() is null otherwise. The suite's
  // name is left out, so tests of the same name in two suites share files if they run in one
  // folder.
  return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + suffix;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

pid_t spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err, bool here) {
  // The test's own folder is the data folder, as the current folder was on
  // DOS: a run never reads or writes the player's best times.
  std::vector<std::string> argv_s{binary()};
  if (here) argv_s.insert(argv_s.end(), {"--data-dir", "."});
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into argv_s, which must not change from here until the spawn.
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

Outcome finish(pid_t pid, const std::string& out, const std::string& err) {
  Outcome r;
  int st = 0;
  // The check on pid matters: waitpid(-1) would wait for any child. A child ended by a signal
  // leaves status at -1.
  if (pid > 0 && waitpid(pid, &st, 0) == pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

Outcome run(const std::vector<std::string>& args) {
  std::string out = name("stdout.txt"), err = name("stderr.txt");
  return finish(spawn(args, out, err), out, err);
}

Outcome run_by_environment(const std::vector<std::string>& args) {
  std::string out = name("stdout.txt"), err = name("stderr.txt");
  return finish(spawn(args, out, err, false), out, err);
}

Outcome run_script(const std::string& script, std::vector<std::string> more, bool here) {
  std::string path = name("script.txt");
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // child starts.
  std::ofstream(path, std::ios::binary) << script;
  std::vector<std::string> args{"--headless", "--script", path};
  args.insert(args.end(), more.begin(), more.end());
  return here ? run(args) : run_by_environment(args);
}

json::Value read_dump(const std::string& path) {
  json::Value v;
  std::string error;
  // EXPECT does not stop the test, so the caller still gets v after a failed parse.
  EXPECT_TRUE(json::parse_file(path, v, error)) << path << ": " << error;
  return v;
}

}  // namespace qvtest
