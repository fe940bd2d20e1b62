// The turn file beside QV1.SAV: what games lock, when a reader's read lock
// keeps them from the file's own lock, to go on taking turns. Only the
// table's writers may open it at all, so no reader can hold it.
#include "scores/turn_file.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scores/beside_names.h"
#include "scores/data_file.h"
#include "scores/hi_score.h"
#include "scores/write_access.h"

namespace qv {

static bool Lock_it(int fd) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

static int Open_turn_file(int dir) {
  return openat(dir, TURN_FILE_NAME, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// The open turn file has no name left: the game that held it removed it
// as it let go (once seen so, it is never at the name again).
static bool Removed(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && st.st_nlink == 0;
}

// The open turn file is still the one at the name: the game that held it
// last may have removed it as it let go.
static bool At_the_name(int dir, int fd) {
  struct stat mine, there;
  return fstat(fd, &mine) == 0 && fstatat(dir, TURN_FILE_NAME, &there, AT_SYMLINK_NOFOLLOW) == 0 &&
         mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

// DEPARTURE: a turn file stands in for the table's lock while a reader holds it (DEPARTURES.md, Two games, one file).
// A turn file counts only where no one who may not write the table can
// hold it up: an empty plain file with one name that no one but the
// table's writers may open, whose owner may write the table too, or is the
// super-user, or could remove the table anyway (anyone who may make files
// in a folder that is not sticky; in a sticky one, the table's owner and
// the folder's). The same for every game that judges it, so that they all
// take turns at it, or all pass it over.
static bool Counts(int dir, int fd, const Access& table) {
  struct stat st, folder;
  if (fstat(fd, &st) != 0 || fstat(dir, &folder) != 0) return false;
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size != 0) return false;
  Access own;
  if (!Read_access(fd, &own)) return false;
  bool owner_may = st.st_uid == 0 || st.st_uid == table.uid || st.st_uid == folder.st_uid ||
                   (folder.st_mode & S_ISVTX) == 0 || May_write(table, st.st_uid);
  return owner_may && Opened_by_writers_only(own, table);
}

// Under its hidden name until it is whole, never over another game's.
static bool Put_in_place(int dir, const char* made) {
#ifndef __EMSCRIPTEN__
  if (renameat2(dir, made, dir, TURN_FILE_NAME, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
  if (linkat(dir, made, dir, TURN_FILE_NAME, 0) != 0) return false;
  unlinkat(dir, made, 0);
  return true;
}

// Where this user may not give it the table's owner (or group), it keeps
// its own, and ACL entries let the table's owner and group in.
static void Give_tables_owner(int fd, const Access& table) {
  if (fchown(fd, table.uid, table.gid) == 0) return;
  if (fchown(fd, (uid_t)-1, table.gid) != 0) return;
}

// A new turn file, locked before anyone can see it, given the table's owner
// and group where this user may (else its own, with an ACL entry where one
// is needed) and permissions that let the table's writers alone open it,
// for writing only: the descriptor, or -1, with EEXIST when another game's
// turn file went in place first. Where the file system keeps no modes (a
// FAT stick), every file has the same permissions, the table's too: the
// turn file then counts as it is, if only the table's writers may open it.
static int Make_turn_file(int dir, const Access& table) {
  char made[BESIDE_NAME_ROOM];
  int fd = Make_beside(dir, SAVE_FILE_NAME, TURN_ENDING, made);
  if (fd < 0) return -1;
  Give_tables_owner(fd, table);
  bool given = Give_writers_only(fd, table) || !Modes_kept(dir, SAVE_FILE_NAME);
  bool whole = Lock_it(fd) && given && Counts(dir, fd, table);
  errno = 0;
  if (whole && Put_in_place(dir, made)) return fd;
  int why = errno;
  Remove_made(dir, made, fd);
  close(fd);
  errno = why;
  return -1;
}

int Take_turn_file(int dir, int table, int* turn_file, bool* made) {
  *turn_file = -1;
  *made = false;
  Access access;
  if (!Read_access(table, &access)) return TURN_UNUSABLE;
  for (int tries = 0; tries < 4; tries++) {
    int fd = Open_turn_file(dir);
    if (fd < 0 && errno == ENOENT) {
      fd = Make_turn_file(dir, access);
      if (fd >= 0) {
        *turn_file = fd;
        *made = true;
        return TURN_TAKEN;
      }
      if (errno == EEXIST) continue;
      return TURN_UNUSABLE;
    }
    if (fd < 0) return TURN_UNUSABLE;
    if (!Counts(dir, fd, access)) {
      bool gone = Removed(fd) || !At_the_name(dir, fd);  // let go and removed as it was opened
      close(fd);
      if (gone) continue;
      return TURN_UNUSABLE;
    }
    if (!Lock_it(fd)) {
      bool held = errno == EAGAIN || errno == EACCES;
      close(fd);
      return held ? TURN_BUSY : TURN_UNUSABLE;
    }
    if (At_the_name(dir, fd)) {
      *turn_file = fd;
      return TURN_TAKEN;
    }
    close(fd);
  }
  return TURN_BUSY;
}

// A turn file that cannot be opened (the table's permissions changed since
// it was made, and this user may not) cannot be waited for: passed over. A
// held one that is being removed as it is looked at is waited for a moment
// all the same: its holder is ending its turn, and nothing else is known of
// it then.
bool Turn_file_held(int dir, int table) {
  struct stat st;
  if (fstatat(dir, TURN_FILE_NAME, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;  // as nearly always
  Access access;
  int fd = Open_turn_file(dir);
  if (fd < 0) return false;
  bool counts = Read_access(table, &access) && Counts(dir, fd, access);
  if (!Lock_it(fd)) {
    bool held = (errno == EAGAIN || errno == EACCES) && (counts || Removed(fd));
    close(fd);
    return held;
  }
  if (counts)
    Let_turn_file_go(dir, fd, false);
  else
    close(fd);
  return false;
}

// DEPARTURE: the turn file goes with the turn, and only its maker removes it (DEPARTURES.md, Two games, one file).
// Held, it is provably in no one else's use; only this game, which made it
// (the super-user's is the table owner's), or its owner removes it, as the
// clean-up never touches anyone else's files (and a sticky folder would
// not let it).
void Let_turn_file_go(int dir, int turn_file, bool made) {
  struct stat st;
  if (fstat(turn_file, &st) == 0 && (made || st.st_uid == geteuid()) && At_the_name(dir, turn_file))
    unlinkat(dir, TURN_FILE_NAME, 0);
  close(turn_file);
}

}  // namespace qv
