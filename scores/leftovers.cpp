// What killed writes of a data file leave beside it, removed by a later
// save of the same user, and nothing of anyone else's.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scores/beside_names.h"
#include "scores/data_file.h"

namespace qv {

bool Writer_ended(long pid) {
  if (pid <= 0) return false;  // no process number to go by
  if (pid == (long)getpid()) return true;
  return kill((pid_t)pid, 0) != 0 && errno == ESRCH;
}

static bool Begins_as(int dir, const char* entry, const Data_file& kind) {
  int fd = openat(dir, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char head[64];
  int want = kind.head_size < (int)sizeof head ? kind.head_size : (int)sizeof head;
  bool same = read(fd, head, (size_t)want) == (ssize_t)want && std::memcmp(head, kind.head, (size_t)want) == 0;
  close(fd);
  return same;
}

// DEPARTURE: a killed save's files go at the next save, nothing else does (DEPARTURES.md, Two games, one file).
// Only a save holding the turn clears them, and only what carries every
// mark of one of ours: the name, a plain file with one link, made by this
// user, no longer than the kind's file, left by a process that has ended,
// and either never finished (no permissions), or a whole new version
// killed before its rename, or a copy of old bytes (the file beside it
// whole again), or an empty turn file killed before it went in place; where the file system keeps no modes, whatever
// the name, the owner and the writer's end say is ours. (A first save writes before there is a file to take a turn at:
// its writer's life keeps its file.)
void Remove_leftovers(int dir, const Data_file& kind, bool file_whole, int modes) {
  int scan = dup(dir);
  DIR* listing = scan >= 0 ? fdopendir(scan) : nullptr;
  if (listing == nullptr) {
    if (scan >= 0) close(scan);
    return;
  }
  rewinddir(listing);  // the copy of the descriptor shares where an earlier listing stopped
  while (dirent* entry = readdir(listing)) {
    long new_writer = Writer_named(entry->d_name, kind.name, NEW_ENDING);
    long old_writer = Writer_named(entry->d_name, kind.name, OLD_ENDING);
    long turn_writer = Writer_named(entry->d_name, kind.name, TURN_ENDING);
    long writer = new_writer != 0 ? new_writer : old_writer != 0 ? old_writer : turn_writer;
    if (writer == 0) continue;
    struct stat st;
    if (fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != geteuid() || st.st_size > kind.max_size) continue;
    if (!Writer_ended(writer)) continue;
    bool ours = (st.st_mode & 07777) == 0;
    if (!ours && old_writer != 0) ours = file_whole;
    if (!ours && turn_writer != 0) ours = st.st_size == 0;  // a turn file in the making holds nothing
    if (!ours && new_writer != 0) {
      if (modes == MODES_UNKNOWN) modes = Modes_kept(dir, kind.name) ? MODES_KEPT : MODES_LOST;
      ours = modes == MODES_LOST || Begins_as(dir, entry->d_name, kind);
    }
    if (ours) unlinkat(dir, entry->d_name, 0);
  }
  closedir(listing);
}

}  // namespace qv
