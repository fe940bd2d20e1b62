// --verify: each recording replayed headless in a process of its own,
// against a scratch data folder (nothing of the player's is read or
// written, and the replay's snapshot and dump lines are skipped), then the
// times it ranked set beside the ones it claims.
#include "app/verify.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/data_folder.h"
#include "app/headless_runner.h"
#include "app/run_game.h"
#include "frame/version.h"
#include "platform/headless/script.h"
#include "platform/host/recorder.h"

namespace qv::app {

namespace {

namespace headless = qv::headless;

// "Dizu 9, 0:04, ALI"
std::string shown(int column, int time, const std::string& name) {
  return std::string(headless::claim_game_name(column)) + ", " + host::ranked_time_text(time) + ", " + name;
}

std::string claims_of(const headless::Header& h) {
  std::string out;
  for (const headless::Claim& c : h.claims) out += (out.empty() ? "" : "; ") + shown(c.column, c.time, c.name);
  return out;
}

// The child's report to its parent: one ranked time a line, "column time name".
int report_fd = -1;
void report_ranked() {
  std::string out;
  for (const host::RankedTime& r : host::recorder().ranked_times())
    out += std::to_string(r.column) + " " + std::to_string(r.time) + " " + r.name + "\n";
  for (size_t at = 0; at < out.size();) {
    ssize_t n = write(report_fd, out.data() + at, out.size() - at);
    if (n <= 0) break;
    at += (size_t)n;
  }
}

[[noreturn]] void replay_in_child(const std::string& file, const std::string& scratch, const std::string& installed) {
  int quiet = open("/dev/null", O_WRONLY);
  if (quiet >= 0 && !getenv("QVDBG")) {
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    close(quiet);
  }
  if (chdir(scratch.c_str()) != 0 || !use_data_folders(named_data_folder(scratch), installed)) _exit(3);
  // The recorder made first is gone last: the report still finds it at exit.
  host::recorder();
  std::atexit(report_ranked);
  RunChoices choices;
  choices.captures = false;
  run_game(headless_runner(file, true, choices), std::string());
}

// The times the replay ranked, or false when it could not be run.
bool replay(const std::string& file, const std::string& installed, std::vector<host::RankedTime>& ranked) {
  std::string scratch = make_scratch_folder("verify");
  if (scratch.empty()) return false;
  std::string absolute = std::filesystem::absolute(file).string();
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    report_fd = fds[1];
    replay_in_child(absolute, scratch, installed);
  }
  close(fds[1]);
  std::string got;
  char piece[4096];
  for (ssize_t n; (n = read(fds[0], piece, sizeof piece)) > 0;) got.append(piece, (size_t)n);
  close(fds[0]);
  int status = 0;
  bool ran = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  for (size_t at = 0; at < got.size();) {
    size_t end = got.find('\n', at);
    if (end == std::string::npos) break;
    std::string line = got.substr(at, end - at);
    at = end + 1;
    host::RankedTime r;
    size_t a = line.find(' '), b = a == std::string::npos ? a : line.find(' ', a + 1);
    if (b == std::string::npos) continue;
    r.column = std::atoi(line.c_str());
    r.time = std::atoi(line.c_str() + a + 1);
    r.name = line.substr(b + 1);
    ranked.push_back(r);
  }
  return ran;
}

// What the file proves, after "FILE: "; ok when it is verified.
std::string verify_one(const std::string& file, const std::string& installed, bool& ok) {
  ok = false;
  headless::ScriptFile check;
  if (!check.open(file)) {
    const headless::ScriptError& e = check.errors()[0];
    return "not verified: " + (e.line > 0 ? "line " + std::to_string(e.line) + ": " : std::string()) + e.message;
  }
  const headless::Header& h = check.header();
  if (h.version.empty()) return "not verified: not a recording (no version line)";
  if (h.claims.empty()) return "not verified: it claims no ranked time";
  std::string claims = claims_of(h);
  if (h.version != qv::VERSION)
    return claims + ": not verified: recorded by version " + h.version + ", this is " + qv::VERSION;
  if (!h.ended) return claims + ": not verified: the recording is cut short (no end line)";
  // The window's tests shorten the game's pauses; a time made so is no
  // player's: a Vuzo 10 turn or a failed check would cost next to nothing.
  if (h.pause_scale != 1.0) return claims + ": not verified: its pauses are shortened (a test's recording)";

  std::vector<host::RankedTime> ranked;
  if (!replay(file, installed, ranked)) return claims + ": not verified: the replay could not be run to its end";
  for (size_t i = 0; i < h.claims.size(); i++) {
    const headless::Claim& c = h.claims[i];
    if (i >= ranked.size())
      return claims + ": not verified: the replay ranks no time for " + shown(c.column, c.time, c.name);
    const host::RankedTime& r = ranked[i];
    if (r.column != c.column || r.time != c.time || r.name != c.name)
      return claims + ": not verified: the replay ranks " + shown(r.column, r.time, r.name);
  }
  if (ranked.size() > h.claims.size())
    return claims + ": not verified: the replay ranks " +
           shown(ranked.back().column, ranked.back().time, ranked.back().name) + " too";
  ok = true;
  return claims + ": verified";
}

}  // namespace

int verify_replays(const std::vector<std::string>& files, const std::string& installed_data) {
  int status = 0;
  for (const std::string& file : files) {
    bool ok;
    std::string said = verify_one(file, installed_data, ok);
    std::printf("%s: %s\n", file.c_str(), said.c_str());
    std::fflush(stdout);
    if (!ok) status = 1;
  }
  return status;
}

}  // namespace qv::app
