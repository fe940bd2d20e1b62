// Running part of a test as another user: a process that takes a user and
// group number of its own (no account is needed for that), which only the
// super-user may start.
#pragma once
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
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

}  // namespace qvtest
