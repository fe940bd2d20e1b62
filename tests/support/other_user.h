// Running part of a test as another user: a process that takes a user and
// group number of its own (no account is needed for that), which only the
// super-user may start.
#pragma once
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qvtest {

// The first number from `from` on that no account or group of this machine has.
inline uid_t free_id(uid_t from) {
  while (getpwuid(from) != nullptr || getgrgid(from) != nullptr) from++;
  return from;
}

// Takes on the user in this process, in its own group and `groups`; false
// when it cannot be done here.
inline bool become(uid_t uid, gid_t gid, const std::vector<gid_t>& groups) {
  return setgroups(groups.size(), groups.data()) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

// Runs `body` in a process of the user's: its exit status comes from
// `body`, 90 when the user could not be taken on.
inline pid_t start_as(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) _exit(become(uid, gid, groups) ? body() : 90);
  return child;
}

// Waits for `child`: its exit status, or 100 and the signal that ended it.
inline int status_of(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Where the other users can reach the test's files: the test's own folder
// when every folder above it lets others through, else (a clone in a
// private temporary folder, say) a fresh one in /tmp, entered for the test
// and removed after it. Either way others may enter it but not list it.
class Reachable_folder {
 public:
  bool enter() {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) == nullptr) return false;
    back_ = here;
    if (!others_pass_above(back_)) {
      char made[] = "/tmp/qv-users-XXXXXX";
      if (mkdtemp(made) == nullptr || chdir(made) != 0) return false;
      made_ = made;
    }
    return chmod(".", 0711) == 0;
  }
  // Points the environment's `var` at the program it names or, where the
  // other users cannot reach that, at a copy of it in the folder entered;
  // put back at the end.
  void share_program(const char* var) {
    const char* was = std::getenv(var);
    if (was == nullptr) return;
    program_var_ = var;
    program_ = was;
    std::filesystem::path p = std::filesystem::absolute(program_);
    struct stat st;
    if (others_pass_above(p) && stat(p.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) != 0) return;
    std::filesystem::path copy = std::filesystem::current_path() / p.filename();
    std::error_code ec;
    std::filesystem::copy_file(p, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec && chmod(copy.c_str(), 0755) == 0) setenv(var, copy.c_str(), 1);
  }
  ~Reachable_folder() {
    if (!program_var_.empty()) setenv(program_var_.c_str(), program_.c_str(), 1);
    if (made_.empty()) return;
    if (chdir(back_.c_str()) != 0) return;
    std::error_code ec;
    std::filesystem::remove_all(made_, ec);
  }

 private:
  static bool others_pass_above(const std::filesystem::path& folder) {
    for (std::filesystem::path p = folder.parent_path(); !p.empty(); p = p.parent_path()) {
      struct stat st;
      if (stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
      if (p == p.root_path()) break;
    }
    return true;
  }
  std::string back_, made_, program_var_, program_;
};

}  // namespace qvtest
