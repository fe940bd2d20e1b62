// A process beside a test that takes a lock (as another game, or a reader,
// would) and holds it until the test lets it go, or for a while.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace qvtest {

class Holder {
 public:
  // take() runs in the other process and says whether it got the lock; with
  // hold_ms, the lock goes after that long even if the test never lets it go;
  // before_going, when given, runs there just before it lets go.
  explicit Holder(bool (*take)(), int hold_ms = -1, void (*before_going)() = nullptr) {
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(go[1]);
      char c = take() ? 1 : 0;
      if (write(ready[1], &c, 1) != 1) _exit(1);
      if (hold_ms >= 0) {
        struct timespec held = {hold_ms / 1000, (long)(hold_ms % 1000) * 1000000L};
        nanosleep(&held, nullptr);
      } else if (read(go[0], &c, 1) < 0) {
        _exit(1);
      }
      if (before_going != nullptr) before_going();
      _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    go_ = go[1];
    timed_ = hold_ms >= 0;
    char c = 0;
    held_ = read(ready[0], &c, 1) == 1 && c == 1;
    close(ready[0]);
  }
  ~Holder() { release(); }
  // Said with a byte, not by the pipe's end alone: a process the test
  // started meanwhile may hold a copy of it.
  void release() {
    if (pid_ <= 0) return;
    if (!timed_) {
      ssize_t said = write(go_, "", 1);
      (void)said;  // failing, the pipe's end says it alone
    }
    close(go_);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  bool held() const { return held_; }

 private:
  pid_t pid_ = 0;
  int go_ = -1;
  bool held_ = false, timed_ = false;
};

// As a game stopped in the middle of its save holds its turn at QV1.SAV in
// the current folder.
inline bool Hold_a_saves_turn() {
  struct flock l = {};
  l.l_type = F_WRLCK;
  return fcntl(open("QV1.SAV", O_RDWR), F_OFD_SETLK, &l) == 0;
}

}  // namespace qvtest
