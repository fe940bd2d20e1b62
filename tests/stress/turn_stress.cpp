// Games taking turns at one data folder while a reader's read lock on
// QV1.SAV comes and goes every moment: no two games may ever hold a turn at
// once (each marks its turn with a file only one can make), and none may
// be refused one. The turns hold no save, so that many more of them meet
// the moments when the reader lets go or takes its lock again.
//
//   turn_stress [--processes N] [--turns N] [--seed N]
//
// Runs in the current folder (the data folder is "data" in it); prints its
// figures and exits 1 on a broken rule.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "scores/data_file.h"
#include "scores/hi_score.h"
#include "scores/save_place.h"

namespace {

constexpr char FOLDER[] = "data", TABLE[] = "data/QV1.SAV", MARK[] = "turn-held";

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "turn_stress: %s\n", why.c_str());
  std::exit(1);
}

// Holds a read lock (an open file description's or the classic kind, in
// turn) on the table, letting go for a moment every millisecond or two.
[[noreturn]] void Reader(uint32_t seed, pid_t run) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != run) std::_Exit(0);
  std::mt19937 random(seed);
  for (long n = 0;; n++) {
    int fd = open(TABLE, O_RDONLY | O_CLOEXEC);
    struct flock lock = {};
    lock.l_type = F_RDLCK;
    if (fd >= 0) fcntl(fd, n % 2 == 0 ? F_OFD_SETLK : F_SETLK, &lock);
    usleep(std::uniform_int_distribution<int>(20, 1000)(random));
    if (fd >= 0) close(fd);
    usleep(std::uniform_int_distribution<int>(0, 50)(random));
  }
}

// One game: takes its turn `turns` times, marking it for a moment each
// time; exits with the number of turns it shared with another game, or was
// refused, 100 at most (told at the first).
[[noreturn]] void Game(int turns) {
  qv::Set_save_folder(FOLDER, FOLDER);
  int broken = 0;
  for (int i = 0; i < turns; i++) {
    qv::Save_turn turn;
    if (qv::Take_save_turn(&turn, qv::Turn_wait_ms, false) != 0) {
      if (broken++ == 0) std::fprintf(stderr, "turn_stress: a turn was refused\n");
    } else {
      int mark = open(MARK, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (mark < 0) {
        if (broken++ == 0) std::fprintf(stderr, "turn_stress: two games held a turn at once\n");
      } else {
        usleep(50);
        close(mark);
        unlink(MARK);
      }
    }
    qv::End_save_turn(&turn);
  }
  std::_Exit(broken > 100 ? 100 : broken);
}

}  // namespace

int main(int argc, char** argv) {
  int processes = 8, turns = 1000;
  uint32_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    long v = std::atol(argv[i + 1]);
    if (a == "--processes")
      processes = (int)v;
    else if (a == "--turns")
      turns = (int)v;
    else if (a == "--seed")
      seed = (uint32_t)v;
    else
      Fail("unknown option " + a);
  }
  if (processes < 1 || turns < 1) Fail("bad sizes");
  std::error_code ec;
  std::filesystem::remove_all(FOLDER, ec);
  unlink(MARK);
  if (mkdir(FOLDER, 0755) != 0) Fail("cannot make the data folder");
  qv::Set_save_folder(FOLDER, FOLDER);
  qv::Default_scores();
  if (qv::Save() != 0) Fail("cannot make the table");

  auto start = std::chrono::steady_clock::now();
  pid_t run = getpid(), reader = fork();
  if (reader == 0) Reader(seed, run);
  std::vector<pid_t> games(processes);
  for (int p = 0; p < processes; p++)
    if ((games[p] = fork()) == 0) Game(turns);
  long broken = 0;
  for (pid_t g : games) {
    int st = 0;
    if (g < 0 || waitpid(g, &st, 0) != g || !WIFEXITED(st)) Fail("a game failed");
    broken += WEXITSTATUS(st);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  kill(reader, SIGKILL);
  waitpid(reader, nullptr, 0);

  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(FOLDER))
    if (e.path().filename() != "QV1.SAV") left.push_back(e.path().filename());
  std::printf("turn_stress: %d games x %d turns, a reader coming and going: %ld turns shared or refused; %.1f s\n",
              processes, turns, broken, seconds);
  if (!left.empty()) Fail("left beside the file: " + left[0]);
  return broken == 0 ? 0 : 1;
}
