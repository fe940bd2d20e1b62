// Games saving into one data folder take turns: each holds a write lock on
// QV1.SAV while it reads the file and writes the new one, or on the turn
// file while a reader's read lock keeps it from that one.
#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scores/data_file.h"
#include "scores/hi_score.h"
#include "scores/save_place.h"
#include "scores/turn_file.h"
#include "toolkit/kit.h"

namespace qv {

constexpr int TURN_POLL_MS = 10;
int Turn_wait_ms = 5000, Turn_wait_closing_ms = 1000;

static int64_t Real_ms(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// While another game saves, the platform's pause keeps the window and the
// page answering: drawn, and a close still ends the game (its close hook
// saves). The headless runner's pause takes no real time, though the other
// game's save does, so the moment is made up for real. Closing, the pause
// would only end the program at once, before the hook's own save: that
// one waits without it.
static void Wait_a_moment(bool closing) {
  int64_t start = Real_ms();
  if (!closing) delay(TURN_POLL_MS);
  int64_t left = TURN_POLL_MS - (Real_ms() - start);
  if (left > 0) {
    struct timespec rest = {0, (long)left * 1000000L};
    nanosleep(&rest, nullptr);
  }
}

// A best-times file or folder someone made read-only stays as it is, as
// when DOS refused to open the file for writing. Judged by the modes as
// well, because the super-user may write anything.
// DEPARTURE: read-only stays read-only, even for the super-user (DEPARTURES.md, Best-times file).
static bool Read_only(int dir) {
  struct stat st;
  if (fstat(dir, &st) != 0 || (st.st_mode & 0222) == 0 || faccessat(dir, ".", W_OK, 0) != 0) return true;
  if (fstatat(dir, SAVE_FILE_NAME, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
  return (st.st_mode & 0222) == 0 || faccessat(dir, SAVE_FILE_NAME, W_OK, 0) != 0;
}

// QV1.SAV opened for writing. NO_FILE_YET: the first save, which makes it
// only where none has appeared meanwhile; NOTHING_TO_LOCK: something else
// at the name (a link, a pipe), which the save replaces.
constexpr int NOTHING_TO_LOCK = -2, NO_FILE_YET = -3;

static int Open_table(int dir) {
  struct stat st;
  if (fstatat(dir, SAVE_FILE_NAME, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? NO_FILE_YET : -1;
  if (!S_ISREG(st.st_mode)) return NOTHING_TO_LOCK;
  int fd = openat(dir, SAVE_FILE_NAME, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  return fd >= 0 || errno != ENOENT ? fd : NO_FILE_YET;
}

// The locked file is still the one at the name: another game's save may
// have renamed a new one in while this one waited.
static bool Still_at_the_name(int dir, int fd) {
  struct stat mine, there;
  return fstat(fd, &mine) == 0 && fstatat(dir, SAVE_FILE_NAME, &there, AT_SYMLINK_NOFOLLOW) == 0 &&
         mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

// What keeps a game from QV1.SAV's own lock: nothing (it is held now),
// another game's turn, a reader's read lock (no save takes one), or a file
// system without locks.
constexpr int LOCKED = 0, A_WRITER = 1, A_READER = 2, NO_LOCKS = 3;

static int Lock_table(int fd) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return LOCKED;
  if (errno != EAGAIN && errno != EACCES) return NO_LOCKS;
  struct flock holder = {};
  holder.l_type = F_WRLCK;
  holder.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_GETLK, &holder) == 0 && holder.l_type == F_RDLCK ? A_READER : A_WRITER;
}

static void Let_go(Save_turn* turn) {
  if (turn->turn_file >= 0) Let_turn_file_go(turn->dir, turn->turn_file, turn->turn_file_made);
  turn->turn_file = -1;
  turn->turn_file_made = false;
}

// DEPARTURE: games take turns at the file, and only its writers can hold one (DEPARTURES.md, Two games, one file).
// An open file description's write lock: it needs the file opened for
// writing, so a user who may only read the file or the folder cannot hold
// it, and it goes with the game's last descriptor of it, a kill included.
// Anyone who may read the file can keep it from a game with a read lock,
// though: then the turn file stands in for it, which only the writers may
// open. A game that gets the file's own lock still waits for one that
// holds the turn file, and one that holds the turn file tries the file's
// own lock after it, so that the reader letting go between the two never
// lets two games write at once: of two games, each taking one lock and then
// looking at the other, at least one sees the other's.
int16_t Take_save_turn(Save_turn* turn, int wait_ms, bool closing) {
  turn->dir = turn->table = turn->turn_file = -1;
  turn->turn_file_made = turn->no_file_yet = false;
  // DEPARTURE: the player's data folder is made on the first save (DEPARTURES.md, Where the files are).
  if (Saving_refused() || Make_save_folder() != 0) return 1;
  turn->dir = open(Save_folder(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (turn->dir < 0 || Read_only(turn->dir)) return 1;
  int64_t start = Real_ms();
  for (;;) {
    int fd = Open_table(turn->dir);
    if (fd < 0) {
      Let_go(turn);
      // With no file yet, nothing keeps two first saves apart, nor a first
      // save from a game that has since taken a turn at the file another
      // one made: this one may only make the file.
      turn->no_file_yet = fd == NO_FILE_YET;
      return fd == NOTHING_TO_LOCK || fd == NO_FILE_YET ? 0 : 1;
    }
    int in_the_way = Lock_table(fd);
    if (in_the_way == NO_LOCKS) {
      close(fd);
      Let_go(turn);
      return 0;  // a file system without locks: saving still works
    }
    if (in_the_way != A_WRITER && !Still_at_the_name(turn->dir, fd)) {
      close(fd);
      continue;
    }
    bool turn_file_held = turn->turn_file >= 0;
    if (in_the_way == LOCKED && (turn_file_held || !Turn_file_held(turn->dir, fd))) {
      turn->table = fd;
      return 0;
    }
    if (in_the_way == A_READER && turn_file_held) {
      turn->table = fd;  // not locked: the turn file's lock is the turn
      return 0;
    }
    int taken =
        in_the_way == A_READER ? Take_turn_file(turn->dir, fd, &turn->turn_file, &turn->turn_file_made) : TURN_BUSY;
    close(fd);
    if (taken == TURN_TAKEN) continue;     // the file's own lock is tried again after it
    if (taken == TURN_UNUSABLE) return 0;  // the reader's lock passed over: saves go on without turns
    if (Real_ms() - start >= wait_ms) {
      Let_go(turn);
      return 1;
    }
    Wait_a_moment(closing);
  }
}

int Take_kept_folder(Save_turn* turn, const char* sub) {
  if (Take_save_turn(turn, Turn_wait_ms, false) != 0) return -1;
  int folder = Open_kept_folder(turn->dir, sub);
  struct stat st;
  if (folder >= 0 && fstat(folder, &st) == 0 && (st.st_mode & 0222) != 0) return folder;
  if (folder >= 0) close(folder);
  return -1;
}

int16_t Write_data_file(const char* sub, const Data_file& kind, const unsigned char* bytes, int size) {
  Save_turn turn;
  int folder = Take_kept_folder(&turn, sub);
  int16_t result = 1;
  if (folder >= 0) {
    if (turn.table >= 0) Remove_leftovers(folder, kind, true);
    result = Write_safely(folder, kind, bytes, size) == 0 ? 0 : 1;
    close(folder);
  }
  End_save_turn(&turn);
  return result;
}

void End_save_turn(Save_turn* turn) {
  if (turn->table >= 0) close(turn->table);  // lets the lock go
  Let_go(turn);
  if (turn->dir >= 0) close(turn->dir);
  turn->dir = turn->table = -1;
}

}  // namespace qv
