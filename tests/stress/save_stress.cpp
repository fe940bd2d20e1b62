// Several games saving new times into one QV1.SAV at once, as fast as they
// can: no save may fail, the file is a valid table after every save, and at
// the end each column holds the eight best of all the times saved into it.
// With --kills, the games are also killed at random moments (and started
// again): the file stays valid and keeps every time a save reported saved,
// unless eight better ones pushed it out.
//
//   save_stress [--processes N] [--saves N] [--kills N] [--seed N]
//
// Runs in the current folder; prints its figures and exits 1 on a broken rule.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "scores/hi_score.h"

namespace {

constexpr int COLUMN_TIMES = 99 * 60;  // distinct finishing times below 99:00

struct Options {
  int processes = 4, saves = 100, kills = 0;
  uint32_t seed = 1;
};

// The n-th time of the whole run, all different: column n % 3, and a time
// drawn without repeats from the 5940 below 99 minutes.
void Time_of(long n, uint32_t seed, int16_t& column, int16_t& time) {
  column = (int16_t)(n % 3);
  long k = ((n / 3) * 1931 + seed) % COLUMN_TIMES;  // 1931 is prime to 5940: no repeats
  time = (int16_t)(k / 60 * 100 + k % 60);
}

std::string Read_all(const char* name) {
  std::string s;
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return s;
  char buf[1024];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, (size_t)n);
  close(fd);
  return s;
}

int16_t Time_at(const std::string& f, int row, int column) {
  size_t at = 4 + 42 * row + 36 + 2 * column;
  return (int16_t)((uint8_t)f[at] | (uint8_t)f[at + 1] << 8);
}

// Empty when QV1.SAV is a whole, valid, ordered table; else what is wrong.
std::string File_fault(const std::string& f) {
  if (f.size() != (size_t)qv::SAVE_FILE_SIZE) return "QV1.SAV has " + std::to_string(f.size()) + " bytes";
  if (f.compare(0, 4, "Q&V\1", 4) != 0) return "QV1.SAV has no signature";
  int32_t sum = 0, stored;
  for (int r = 0; r < qv::RANKED_ROWS; r++)
    for (int c = 0; c < 3; c++) {
      sum += Time_at(f, r, c);
      if (r > 0 && Time_at(f, r - 1, c) > Time_at(f, r, c)) return "a column of QV1.SAV is out of order";
    }
  std::memcpy(&stored, f.data() + 424, 4);
  if (stored != sum) return "QV1.SAV's check value does not match";
  return "";
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "save_stress: %s\n", what.c_str());
  std::exit(1);
}

// One game: saves its share of the run's times one after another, each
// ranked into the file as it then is; the ones reported saved go into its
// log, one time per line.
void Worker(const Options& o, int p, int first) {
  if (qv::Load() != 0) qv::Default_scores();
  std::string log = "saved-" + std::to_string(p);
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  for (int i = first; i < o.saves; i++) {
    long n = (long)i * o.processes + p;
    int16_t column, time;
    Time_of(n, o.seed, column, time);
    char name[12];
    std::snprintf(name, sizeof name, "p%u-%u", (unsigned)p % 100u, (unsigned)i % 100000u);  // ten characters at most
    // As the name entry does: on the board, and waiting for the file.
    qv::Rank_into(qv::hi_score, column, time, name);
    qv::Note_unsaved(column, time, name);
    if (qv::Save_ranked() != 0) Fail("a save failed while others ran (" + std::string(name) + ")");
    std::string fault = File_fault(Read_all(qv::SAVE_FILE_NAME));
    if (!fault.empty()) Fail(fault + " after " + name);
    std::string line = std::to_string(i) + "\n";
    if (write(fd, line.data(), line.size()) != (ssize_t)line.size()) Fail("cannot write " + log);
  }
  close(fd);
  std::_Exit(0);
}

pid_t Start(const Options& o, int p, int first) {
  pid_t pid = fork();
  if (pid == 0) Worker(o, p, first);
  if (pid < 0) Fail("cannot start a game");
  return pid;
}

// The saves a worker's log reports done.
std::set<int> Logged(int p) {
  std::set<int> done;
  std::string s = Read_all(("saved-" + std::to_string(p)).c_str());
  for (size_t at = 0; at < s.size();) {
    size_t end = s.find('\n', at);
    if (end == std::string::npos) break;  // a line cut by a kill
    done.insert(std::atoi(s.c_str() + at));
    at = end + 1;
  }
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    long v = std::atol(argv[i + 1]);
    if (a == "--processes")
      o.processes = (int)v;
    else if (a == "--saves")
      o.saves = (int)v;
    else if (a == "--kills")
      o.kills = (int)v;
    else if (a == "--seed")
      o.seed = (uint32_t)v;
    else
      Fail("unknown option " + a);
  }
  if (o.processes < 1 || o.saves < 1 || (long)o.processes * o.saves > 3L * COLUMN_TIMES) Fail("bad sizes");
  unlink(qv::SAVE_FILE_NAME);
  for (int p = 0; p < o.processes; p++) unlink(("saved-" + std::to_string(p)).c_str());

  auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> running(o.processes);
  for (int p = 0; p < o.processes; p++) running[p] = Start(o, p, 0);

  // Kills at random moments, each game started again where its log ends.
  std::mt19937 random(o.seed);
  int killed = 0, finished = 0;
  while (killed < o.kills && finished < o.processes) {
    usleep(std::uniform_int_distribution<int>(200, 20000)(random));
    int p = std::uniform_int_distribution<int>(0, o.processes - 1)(random);
    int st;
    if (running[p] == 0) continue;
    if (waitpid(running[p], &st, WNOHANG) == running[p]) {
      if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) Fail("a game failed");
      running[p] = 0;
      finished++;
      continue;
    }
    kill(running[p], SIGKILL);
    waitpid(running[p], &st, 0);
    killed++;
    std::string fault = File_fault(Read_all(qv::SAVE_FILE_NAME));
    if (!fault.empty() && access(qv::SAVE_FILE_NAME, F_OK) == 0) Fail(fault + " after a kill");
    std::set<int> done = Logged(p);
    running[p] = Start(o, p, done.empty() ? 0 : *done.rbegin() + 1);
  }
  for (int p = 0; p < o.processes; p++) {
    int st;
    if (running[p] > 0 && waitpid(running[p], &st, 0) == running[p] && (!WIFEXITED(st) || WEXITSTATUS(st) != 0))
      Fail("a game failed");
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // One more save clears what killed saves left behind.
  if (qv::Load() != 0) qv::Default_scores();
  if (qv::Save_ranked() != 0) Fail("the last save failed");
  std::vector<std::string> left;
  if (DIR* dir = opendir(".")) {
    while (dirent* e = readdir(dir))
      if (std::strncmp(e->d_name, ".QV1.SAV.", 9) == 0) left.push_back(e->d_name);
    closedir(dir);
  }
  if (!left.empty()) Fail("a killed save's file is left: " + left[0]);

  // Every time reported saved is in the file, unless eight better ones are.
  std::string f = Read_all(qv::SAVE_FILE_NAME);
  std::string fault = File_fault(f);
  if (!fault.empty()) Fail(fault + " at the end");
  long checked = 0;
  std::map<int, std::vector<int16_t>> saved;  // column: times reported saved
  for (int p = 0; p < o.processes; p++)
    for (int i : Logged(p)) {
      int16_t column, time;
      Time_of((long)i * o.processes + p, o.seed, column, time);
      saved[column].push_back(time);
    }
  for (auto& [column, times] : saved) {
    std::sort(times.begin(), times.end());
    int16_t last = Time_at(f, qv::RANKED_ROWS - 1, column);
    for (int16_t t : times) {
      bool in = false;
      for (int r = 0; r < qv::RANKED_ROWS; r++) in |= Time_at(f, r, column) == t;
      if (!in && (last == qv::NO_TIME || t < last))
        Fail("the saved time " + std::to_string(t) + " of column " + std::to_string(column) + " is lost");
      checked++;
    }
    if (o.kills == 0) {
      // Nothing killed: the column is exactly the eight best saved.
      for (int r = 0; r < qv::RANKED_ROWS && r < (int)times.size(); r++)
        if (Time_at(f, r, column) != times[r]) Fail("column " + std::to_string(column) + " is not the eight best");
    }
  }
  if (o.kills == 0 && checked != (long)o.processes * o.saves) Fail("a game did not log all its saves");
  std::printf(
      "save_stress: %d games x %d saves, %d killed: %ld saves reported, 0 failed, the file valid after each; "
      "%.1f s, %.0f saves a second\n",
      o.processes, o.saves, killed, checked, seconds, checked / seconds);
  return 0;
}
