// Several games saving new times into one QV1.SAV at once, as fast as they
// can: no save may fail, the file is a valid table after every save, and at
// the end each column holds the eight best of all the times saved into it.
// With --kills, the games are also killed at random moments (and started
// again): the file stays valid and keeps every time a save reported saved,
// unless eight better ones pushed it out. With --users N (the super-user
// only), the games play as N users of their own who share a group, into a
// folder of that group, as a family's or a lab's: then no save may be
// refused and the file's owner, group and mode may never change. With
// --readers N, as many readers (someone outside the group, with --users)
// keep a read lock on whatever file is at the name the whole run, letting
// go now and then for a moment: no save may be refused then either, and no
// time reported saved may go missing.
//
//   save_stress [--processes N] [--saves N] [--kills N] [--seed N] [--users N] [--readers N]
//
// Runs in the current folder (the shared one is "shared" in it); prints its
// figures and exits 1 on a broken rule.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "scores/hi_score.h"
#include "scores/save_place.h"

namespace {

constexpr int COLUMN_TIMES = 99 * 60;  // distinct finishing times below 99:00
constexpr int SKIPPED = 77;            // the exit status that tells ctest so

struct Options {
  int processes = 4, saves = 100, kills = 0, users = 0, readers = 0;
  uint32_t seed = 1;
};

// Where the games save: the current folder, or with --users the shared one.
std::string Folder = ".", Table = qv::SAVE_FILE_NAME;

// The users of --users: numbers no account has, a group of each one's own
// and one they all share, which owns the folder.
uid_t User_base = 0;
gid_t Shared_group() { return User_base + 50; }

void Find_users() {
  for (User_base = 61000;; User_base += 100) {
    bool free = true;
    for (uid_t k = 0; k <= 50 && free; k++) free = !getpwuid(User_base + k) && !getgrgid(User_base + k);
    if (free) return;
  }
}

// Becomes the game's user: the p-th game plays as user p % users; the
// readers (p < 0) as a user of their own, outside the shared group.
void Become(const Options& o, int p) {
  if (o.users == 0) return;
  uid_t id = User_base + (uid_t)(p < 0 ? 40 : p % o.users);
  gid_t shared = p < 0 ? id : Shared_group();
  if (setgroups(1, &shared) != 0 || setgid(id) != 0 || setuid(id) != 0) {
    std::fprintf(stderr, "save_stress: cannot play as user %u\n", (unsigned)id);
    std::_Exit(1);
  }
  umask(002);  // as a group that shares its files
}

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

// The table's owner, group and mode, as first seen; a change is a broken
// rule.
bool Owner_kept() {
  static bool seen = false;
  static struct stat first;
  struct stat st;
  if (stat(Table.c_str(), &st) != 0) return true;
  if (!seen) {
    seen = true;
    first = st;
  }
  return st.st_uid == first.st_uid && st.st_gid == first.st_gid && (st.st_mode & 07777) == (first.st_mode & 07777);
}

// One game: saves its share of the run's times one after another, each
// ranked into the file as it then is; the ones reported saved go into its
// log, one time per line ("refused N" for one that was refused, "owner N"
// when the file's owner or group had changed after it).
void Worker(const Options& o, int p, int first) {
  std::string log = "saved-" + std::to_string(p);
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  Become(o, p);
  qv::Set_save_folder(Folder.c_str(), Folder.c_str());
  if (qv::Load() != 0) qv::Default_scores();
  for (int i = first; i < o.saves; i++) {
    long n = (long)i * o.processes + p;
    int16_t column, time;
    Time_of(n, o.seed, column, time);
    char name[12];
    std::snprintf(name, sizeof name, "p%u-%u", (unsigned)p % 100u, (unsigned)i % 100000u);  // ten characters at most
    // As the name entry does: on the board, and waiting for the file.
    qv::Rank_into(qv::hi_score, column, time, name);
    qv::Note_unsaved(column, time, name);
    bool saved = qv::Save_ranked() == 0;
    if (!saved && o.users == 0 && o.readers == 0) Fail("a save failed while others ran (" + std::string(name) + ")");
    std::string fault = File_fault(Read_all(Table.c_str()));
    if (!fault.empty()) Fail(fault + " after " + name);
    std::string line = (saved ? "" : "refused ") + std::to_string(i) + "\n";
    if (!Owner_kept()) line += "owner " + std::to_string(i) + "\n";
    if (write(fd, line.data(), line.size()) != (ssize_t)line.size()) Fail("cannot write " + log);
  }
  close(fd);
  std::_Exit(0);
}

// A reader: a read lock (an open file description's, or the classic kind
// the C library's readers take, in turn) on the file at the name, taken
// again at once on each new file a save puts there; now and then let go
// for a moment, so that it also comes and goes while the games take turns.
[[noreturn]] void Reader(const Options& o, int r, pid_t run) {
  Become(o, -1);
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // set after the change of user, which clears it
  if (getppid() != run) std::_Exit(0);
  std::mt19937 random(o.seed + 7919u * (uint32_t)r);
  int held = -1;
  struct stat held_st {};
  for (long n = 0;; n++) {
    struct stat st;
    bool there = stat(Table.c_str(), &st) == 0;
    if (held >= 0 && std::uniform_int_distribution<int>(0, 99)(random) == 0) {
      close(held);
      held = -1;
      usleep(std::uniform_int_distribution<int>(50, 2000)(random));
      continue;
    }
    if (there && (held < 0 || st.st_ino != held_st.st_ino || st.st_dev != held_st.st_dev)) {
      int fd = open(Table.c_str(), O_RDONLY | O_CLOEXEC);
      struct flock lock = {};
      lock.l_type = F_RDLCK;
      if (fd >= 0 && fcntl(fd, n % 2 == 0 ? F_OFD_SETLK : F_SETLK, &lock) == 0 && fstat(fd, &held_st) == 0) {
        if (held >= 0) close(held);
        held = fd;
      } else if (fd >= 0) {
        close(fd);
      }
    }
    usleep(100);
  }
}

pid_t Start_reader(const Options& o, int r) {
  pid_t run = getpid();
  pid_t pid = fork();
  if (pid == 0) Reader(o, r, run);
  if (pid < 0) Fail("cannot start a reader");
  return pid;
}

pid_t Start(const Options& o, int p, int first) {
  pid_t pid = fork();
  if (pid == 0) Worker(o, p, first);
  if (pid < 0) Fail("cannot start a game");
  return pid;
}

// The saves a worker's log reports done (or refused, or followed by a
// change of owner).
std::set<int> Logged(int p, const char* mark = "") {
  std::set<int> done;
  std::string s = Read_all(("saved-" + std::to_string(p)).c_str());
  size_t mark_length = std::strlen(mark);
  for (size_t at = 0; at < s.size();) {
    size_t end = s.find('\n', at);
    if (end == std::string::npos) break;  // a line cut by a kill
    bool marked = s.compare(at, mark_length, mark) == 0 && (mark_length > 0 || (s[at] >= '0' && s[at] <= '9'));
    if (marked) done.insert(std::atoi(s.c_str() + at + mark_length));
    at = end + 1;
  }
  return done;
}

// As a game of each user would: a save that clears what that user's killed
// saves left.
void Last_save_of_each(const Options& o) {
  for (int p = 0; p < std::max(o.users, 1); p++) {
    pid_t pid = fork();
    if (pid == 0) {
      Become(o, p);
      qv::Set_save_folder(Folder.c_str(), Folder.c_str());
      if (qv::Load() != 0) qv::Default_scores();
      std::_Exit(qv::Save_ranked() == 0 ? 0 : 1);
    }
    int st;
    if (pid < 0 || waitpid(pid, &st, 0) != pid || !WIFEXITED(st) || WEXITSTATUS(st) != 0) Fail("the last save failed");
  }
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
    else if (a == "--users")
      o.users = (int)v;
    else if (a == "--readers")
      o.readers = (int)v;
    else
      Fail("unknown option " + a);
  }
  if (o.processes < 1 || o.saves < 1 || (long)o.processes * o.saves > 3L * COLUMN_TIMES) Fail("bad sizes");
  if (o.users > 0) {
    if (geteuid() != 0) {
      std::printf("save_stress: skipped, --users needs the super-user, to play as several users\n");
      return SKIPPED;
    }
    // The folder the group shares: theirs to write, new files in it theirs.
    Find_users();
    Folder = "shared";
    Table = Folder + "/" + qv::SAVE_FILE_NAME;
    std::error_code ec;
    std::filesystem::remove_all("shared", ec);
    if (mkdir("shared", 0775) != 0 || chown("shared", User_base, Shared_group()) != 0 || chmod("shared", 02775) != 0 ||
        chmod(".", 0755) != 0)
      Fail("cannot make the shared folder");
  }
  unlink(Table.c_str());
  for (int p = 0; p < o.processes; p++) unlink(("saved-" + std::to_string(p)).c_str());

  auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> readers(o.readers);
  for (int r = 0; r < o.readers; r++) readers[r] = Start_reader(o, r);
  std::vector<pid_t> running(o.processes);
  for (int p = 0; p < o.processes; p++) running[p] = Start(o, p, 0);

  // Kills at random moments, each game started again where its log ends.
  std::mt19937 random(o.seed);
  int killed = 0, finished = 0;
  long owner_changes = 0;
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
    std::string fault = File_fault(Read_all(Table.c_str()));
    if (!fault.empty() && access(Table.c_str(), F_OK) == 0) Fail(fault + " after a kill");
    if (!Owner_kept()) owner_changes++;
    std::set<int> done = Logged(p);
    running[p] = Start(o, p, done.empty() ? 0 : *done.rbegin() + 1);
  }
  for (int p = 0; p < o.processes; p++) {
    int st;
    if (running[p] > 0 && waitpid(running[p], &st, 0) == running[p] && (!WIFEXITED(st) || WEXITSTATUS(st) != 0))
      Fail("a game failed");
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (pid_t r : readers) {
    kill(r, SIGKILL);
    waitpid(r, nullptr, 0);
  }

  // One more save clears what killed saves left behind.
  Last_save_of_each(o);
  std::vector<std::string> left;
  if (DIR* dir = opendir(Folder.c_str())) {
    while (dirent* e = readdir(dir))
      if (std::strncmp(e->d_name, ".QV1.SAV.", 9) == 0) left.push_back(e->d_name);
    closedir(dir);
  }
  if (!left.empty()) Fail("a killed save's file is left: " + left[0]);

  // Every time reported saved is in the file, unless eight better ones are.
  std::string f = Read_all(Table.c_str());
  std::string fault = File_fault(f);
  if (!fault.empty()) Fail(fault + " at the end");
  long checked = 0, missing = 0, refused = 0;
  if (!Owner_kept()) owner_changes++;
  for (int p = 0; p < o.processes; p++) {
    refused += (long)Logged(p, "refused ").size();
    owner_changes += (long)Logged(p, "owner ").size();
  }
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
    long missing_before = missing;
    for (int16_t t : times) {
      bool in = false;
      for (int r = 0; r < qv::RANKED_ROWS; r++) in |= Time_at(f, r, column) == t;
      if (!in && (last == qv::NO_TIME || t < last)) {
        std::fprintf(stderr, "save_stress: the saved time %d of column %d is lost\n", t, column);
        missing++;
      }
      checked++;
    }
    if (o.kills == 0 && missing == missing_before) {
      // Nothing killed or lost: the column is exactly the eight best saved.
      for (int r = 0; r < qv::RANKED_ROWS && r < (int)times.size(); r++)
        if (Time_at(f, r, column) != times[r]) Fail("column " + std::to_string(column) + " is not the eight best");
    }
  }
  if (o.kills == 0 && checked + refused != (long)o.processes * o.saves) Fail("a game did not log all its saves");
  std::printf(
      "save_stress: %d games x %d saves, %d killed%s: %ld saves reported, %ld refused, the file valid after each; "
      "%ld reported times missing, %ld changes of the file's owner, group or mode; %.1f s, %.0f saves a second\n",
      o.processes, o.saves, killed,
      (std::string(o.users > 0 ? ", as " + std::to_string(o.users) + " users sharing a group" : "") +
       (o.readers > 0 ? ", " + std::to_string(o.readers) + " reader(s) holding read locks" : ""))
          .c_str(),
      checked, refused, missing, owner_changes, seconds, checked / seconds);
  return missing + refused + owner_changes == 0 ? 0 : 1;
}
