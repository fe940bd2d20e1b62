// Writing a file of the data folder without losing what it held: a new
// version beside it renamed over it where the new file can be all the old
// one was (its owner, group, mode, ACL and other extended attributes),
// else the old file written in place with its old bytes kept beside it
// until the new ones are on the disk.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif
#include <unistd.h>

#include "scores/beside_names.h"
#include "scores/data_file.h"

namespace qv {

// ---- Names beside the file ------------------------------------------------

// Six letters or digits no one can guess, without touching the game's own
// random generator (its draws make the boards).
static void Random_part(char* out) {
  static const char LETTERS[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  unsigned char raw[6];
  if (getentropy(raw, sizeof raw) != 0) {
    static unsigned count = 0;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long mix = (unsigned long)now.tv_nsec * 2654435761UL ^ (unsigned long)getpid() << 16 ^ ++count;
    for (unsigned char& r : raw) r = (unsigned char)(mix >>= 5);
  }
  for (int k = 0; k < 6; k++) out[k] = LETTERS[raw[k] % (sizeof LETTERS - 1)];
  out[6] = '\0';
}

void Name_beside(char* out, size_t size, const char* name, const char* ending) {
  char random[7];
  Random_part(random);
  std::snprintf(out, size, ".%s.%ld-%s%s", name, (long)getpid(), random, ending);
}

long Writer_named(const char* entry, const char* name, const char* ending) {
  size_t name_length = std::strlen(name), ending_length = std::strlen(ending), length = std::strlen(entry);
  if (length < name_length + ending_length + 3 || entry[0] != '.') return 0;
  if (std::strncmp(entry + 1, name, name_length) != 0 || entry[1 + name_length] != '.') return 0;
  if (std::strcmp(entry + length - ending_length, ending) != 0) return 0;
  const char* at = entry + name_length + 2;
  const char* end = entry + length - ending_length;
  long pid = 0;
  const char* digit = at;
  while (digit < end && *digit >= '0' && *digit <= '9' && pid < 100000000L) pid = pid * 10 + (*digit++ - '0');
  if (digit == at) return 0;
  if (digit == end) return pid;  // the older form, with no random part
  if (*digit != '-' || end - digit != 7) return 0;
  for (const char* c = digit + 1; c < end; c++)
    if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))) return 0;
  return pid;
}

// ---- Small steps ------------------------------------------------------------

static bool Write_all_at(int fd, const unsigned char* buf, int size) {
  int done = 0;
  while (done < size) {
    ssize_t n = pwrite(fd, buf + done, (size_t)(size - done), done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += (int)n;
  }
  return true;
}

int Read_from_start(int fd, unsigned char* buf, int size) {
  int got = 0;
  while (got < size) {
    ssize_t n = pread(fd, buf + got, (size_t)(size - got), got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += (int)n;
  }
  return got;
}

// Made with no permissions at all: the mark by which a later save knows an
// unfinished one for a leftover of ours. The name is tried again should
// someone else's file have it.
int Make_beside(int dir, const char* name, const char* ending, char* made) {
  for (int tries = 0; tries < 16; tries++) {
    Name_beside(made, BESIDE_NAME_ROOM, name, ending);
    int fd = openat(dir, made, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Removes a file this write made, and only if the name still is that file.
void Remove_made(int dir, const char* name, int fd) {
  struct stat mine, there;
  if (fstat(fd, &mine) != 0 || fstatat(dir, name, &there, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (mine.st_dev == there.st_dev && mine.st_ino == there.st_ino) unlinkat(dir, name, 0);
}

bool Modes_kept(int dir, const char* name) {
  char made[BESIDE_NAME_ROOM];
  int fd = Make_beside(dir, name, NEW_ENDING, made);
  if (fd < 0) return true;
  struct stat st;
  bool kept = fstat(fd, &st) != 0 || (st.st_mode & 0777) == 0;
  Remove_made(dir, made, fd);
  close(fd);
  return kept;
}

static mode_t New_file_mode(void) {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// ---- Carrying the old file's attributes over ------------------------------

// The names of a file's extended attributes (its ACL among them), each
// ended by a NUL; 0 where the file system keeps none, -1 when too many.
#ifndef __EMSCRIPTEN__
constexpr int XATTR_ROOM = 4096;  // the names, or one value; more is not carried over

static int Xattr_names(int fd, char* names) {
  ssize_t n = flistxattr(fd, names, XATTR_ROOM);
  if (n < 0) return errno == ENOTSUP || errno == ENOSYS ? 0 : -1;
  return (int)n;
}

static bool Listed(const char* names, int length, const char* name) {
  for (const char* n = names; n < names + length; n += std::strlen(n) + 1)
    if (std::strcmp(n, name) == 0) return true;
  return false;
}

// The new file's extended attributes made those of the old: what the old
// has is set (where the new one's differs), what it lacks removed (a
// default ACL of the folder, say).
static bool Same_xattrs(int old_fd, int fd, bool set) {
  static char old_names[XATTR_ROOM], names[XATTR_ROOM], old_value[XATTR_ROOM], value[XATTR_ROOM];
  int old_length = Xattr_names(old_fd, old_names), length = Xattr_names(fd, names);
  if (old_length < 0 || length < 0) return false;
  for (const char* n = names; n < names + length; n += std::strlen(n) + 1)
    if (!Listed(old_names, old_length, n) && (!set || fremovexattr(fd, n) != 0)) return false;
  for (const char* n = old_names; n < old_names + old_length; n += std::strlen(n) + 1) {
    ssize_t old_size = fgetxattr(old_fd, n, old_value, XATTR_ROOM);
    if (old_size < 0) return false;
    ssize_t size = fgetxattr(fd, n, value, XATTR_ROOM);
    if (size == old_size && std::memcmp(value, old_value, (size_t)size) == 0) continue;
    if (!set || fsetxattr(fd, n, old_value, (size_t)old_size, 0) != 0) return false;
  }
  return true;
}

// A folder's default ACL as the access ACL of a file made in it with the
// mode 0666, as the system makes one: the owner's, the mask's (or the
// group's, when there is no mask) and the others' permissions lose their
// execute bit; the named users and groups keep theirs. False when the
// folder has none.
static bool Default_acl_of(int dir, unsigned char* acl, ssize_t* size) {
  *size = fgetxattr(dir, "system.posix_acl_default", acl, XATTR_ROOM);
  if (*size < 4 || (*size - 4) % 8 != 0) return false;
  bool mask = false;
  for (ssize_t at = 4; at < *size; at += 8) mask = mask || (acl[at] | acl[at + 1] << 8) == 0x10;
  for (ssize_t at = 4; at < *size; at += 8) {
    int tag = acl[at] | acl[at + 1] << 8;
    if (tag == 0x01 || tag == 0x20 || tag == (mask ? 0x10 : 0x04)) acl[at + 2] &= 6;
  }
  return true;
}
#else
// The page's file system keeps none.
static bool Same_xattrs(int, int, bool) { return true; }
#endif

// The mode (and ACL) the first file of a folder gets: what any program's
// file gets there, so that a folder set up with a default ACL for a group
// to share makes a table the group may write, whatever the umask.
static bool Give_new_file_mode(int dir, int fd) {
#ifndef __EMSCRIPTEN__
  static unsigned char acl[XATTR_ROOM];
  ssize_t size;
  if (Default_acl_of(dir, acl, &size) && fsetxattr(fd, "system.posix_acl_access", acl, (size_t)size, 0) == 0)
    return true;
#else
  (void)dir;
#endif
  return fchmod(fd, New_file_mode()) == 0;
}

// Gives the new file everything the old one had, and says whether it now
// has it all. The owner is the old one's only where this user may give a
// file away (the super-user), the group where this user belongs to it; the
// mode last, as a new ACL sets the group's bits.
static bool Carry_over(int old_fd, const struct stat& old, int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  if ((st.st_uid != old.st_uid || st.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  if (!Same_xattrs(old_fd, fd, true) || fchmod(fd, old.st_mode & 07777) != 0) return false;
  return fstat(fd, &st) == 0 && st.st_uid == old.st_uid && st.st_gid == old.st_gid &&
         (st.st_mode & 07777) == (old.st_mode & 07777) && Same_xattrs(old_fd, fd, false);
}

// Whether a new file can stand in the old one's place at all: not for a
// second link to it (that name would keep the old times), and not for
// another user's file, since no one but the super-user can give the new
// file to them (nor replace it in a folder whose sticky bit keeps it
// theirs).
static bool May_replace(const struct stat& old) {
  return old.st_nlink == 1 && (geteuid() == 0 || old.st_uid == geteuid());
}

// The file's group where this user belongs to it; else the owner's and the
// others' bits still say who may read the copy.
static void Give_group(int fd, gid_t group) {
  if (fchown(fd, (uid_t)-1, group) != 0) return;
}

// A file this write made with no permissions that shows some all the same:
// its file system keeps no modes (FAT or exFAT, where a folder mounted for
// everyone shows every file as the mount's and 0777, and only its owner
// may change the mode, which then does nothing).
static bool Shown_with_permissions(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && (st.st_mode & 0777) != 0;
}

// ---- The two ways of writing ------------------------------------------------

constexpr int16_t WRITTEN = 0, NOT_WRITTEN = 1, CANNOT_CARRY = 2;
static_assert(WRITE_RACED != CANNOT_CARRY, "a write that could not carry the old file's attributes goes on in place");

// Renamed into place; with no file there before (no_old), only if none has
// appeared since, where the file system can tell.
static int16_t Rename_into_place(int dir, const char* made, const char* name, bool no_old) {
#ifndef __EMSCRIPTEN__
  if (no_old) {
    if (renameat2(dir, made, dir, name, RENAME_NOREPLACE) == 0) return WRITTEN;
    if (errno == EEXIST) return WRITE_RACED;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return NOT_WRITTEN;
  }
#endif
  (void)no_old;
  return renameat(dir, made, dir, name) == 0 ? WRITTEN : NOT_WRITTEN;
}

// DEPARTURE: a new file renamed over the old one, carrying all the old one was (DEPARTURES.md, Best-times file).
// Beside the old one first, flushed to the disk, then renamed over it, so
// a full disk or a crash never costs the old bytes, and a link planted at
// the name is replaced, never written through.
static int16_t Write_and_rename(int dir, const Data_file& kind, const unsigned char* bytes, int size, int old_fd,
                                const struct stat* old, bool no_old) {
  char made[BESIDE_NAME_ROOM];
  int fd = Make_beside(dir, kind.name, NEW_ENDING, made);
  if (fd < 0) return NOT_WRITTEN;
  int16_t result = Write_all_at(fd, bytes, size) && fsync(fd) == 0 ? WRITTEN : NOT_WRITTEN;
  if (result == WRITTEN) {
    if (old != nullptr)
      result = Carry_over(old_fd, *old, fd) ? WRITTEN : CANNOT_CARRY;
    else if (!Give_new_file_mode(dir, fd))
      result = NOT_WRITTEN;
  }
  if (result == WRITTEN) result = Rename_into_place(dir, made, kind.name, no_old);
  if (result != WRITTEN) Remove_made(dir, made, fd);
  close(fd);                          // after fsync a close has nothing left to report
  if (result == WRITTEN) fsync(dir);  // makes the rename itself durable
  return result;
}

// DEPARTURE: another user's file is written in place, its old bytes kept beside it (DEPARTURES.md, Best-times file).
// Written over from the start, never cut short first; the old bytes it
// overwrites wait beside it, flushed, until the new ones are, so that a
// kill or a crash half-way leaves them to the next save. A write that
// fails puts them back.
static int16_t Write_in_place(int dir, const Data_file& kind, const unsigned char* bytes, int size, int fd,
                              const struct stat& old) {
  unsigned char* was = (unsigned char*)std::malloc((size_t)size);
  if (was == nullptr) return NOT_WRITTEN;
  int old_size = Read_from_start(fd, was, size);
  char kept[BESIDE_NAME_ROOM];
  int keep = Make_beside(dir, kind.name, OLD_ENDING, kept);
  if (keep < 0) {
    std::free(was);
    return NOT_WRITTEN;
  }
  // Readable by whoever may read the file, so that any of them can take it up.
  bool copied = Write_all_at(keep, was, old_size) && fsync(keep) == 0;
  if (copied) Give_group(keep, old.st_gid);
  copied = copied && (fchmod(keep, old.st_mode & 0666) == 0 || Shown_with_permissions(keep));
  int16_t result = NOT_WRITTEN;
  bool as_it_was = true;
  if (copied) {
    fsync(dir);  // the copy's name on the disk before the file is touched
    if (Write_all_at(fd, bytes, size) && fsync(fd) == 0) {
      result = WRITTEN;
    } else {
      struct stat now;
      as_it_was = Write_all_at(fd, was, old_size) &&
                  (fstat(fd, &now) != 0 || now.st_size <= old.st_size || ftruncate(fd, old.st_size) == 0);
      as_it_was = as_it_was && fsync(fd) == 0;
    }
  }
  // Kept while the file may hold part of the new bytes: the next save
  // takes the old ones from here.
  if (result == WRITTEN || as_it_was) Remove_made(dir, kept, keep);
  close(keep);
  std::free(was);
  return result;
}

int16_t Write_safely(int dir, const Data_file& kind, const unsigned char* bytes, int size, bool make_only) {
  struct stat old;
  if (fstatat(dir, kind.name, &old, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? Write_and_rename(dir, kind, bytes, size, -1, nullptr, true) : NOT_WRITTEN;
  if (make_only && S_ISREG(old.st_mode)) return WRITE_RACED;
  if (!S_ISREG(old.st_mode)) return Write_and_rename(dir, kind, bytes, size, -1, nullptr, false);
  int fd = openat(dir, kind.name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return NOT_WRITTEN;
  struct stat st;
  int16_t result = NOT_WRITTEN;
  if (fstat(fd, &st) == 0 && st.st_dev == old.st_dev && st.st_ino == old.st_ino) {
    result = May_replace(old) ? Write_and_rename(dir, kind, bytes, size, fd, &old, false) : CANNOT_CARRY;
    if (result == CANNOT_CARRY) result = Write_in_place(dir, kind, bytes, size, fd, old);
  }
  close(fd);
  return result;
}

// ---- Taking up the old bytes ------------------------------------------------

int Read_kept_copy(int dir, const Data_file& kind, unsigned char* buf) {
  unsigned char* one = (unsigned char*)std::malloc((size_t)kind.max_size);
  int scan = one ? dup(dir) : -1;
  DIR* listing = scan >= 0 ? fdopendir(scan) : nullptr;
  if (listing == nullptr) {
    if (scan >= 0) close(scan);
    std::free(one);
    return -1;
  }
  rewinddir(listing);  // the copy of the descriptor shares where an earlier listing stopped
  int got = -1;
  struct timespec newest = {0, 0};
  while (dirent* entry = readdir(listing)) {
    if (Writer_named(entry->d_name, kind.name, OLD_ENDING) == 0) continue;
    struct stat st;
    // A copy whose making was not finished never got its mode.
    if (fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        (st.st_mode & 0777) == 0)
      continue;
    bool older = st.st_mtim.tv_sec < newest.tv_sec ||
                 (st.st_mtim.tv_sec == newest.tv_sec && st.st_mtim.tv_nsec <= newest.tv_nsec);
    if (got >= 0 && older) continue;
    int fd = openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    int n = Read_from_start(fd, one, kind.max_size);
    close(fd);
    if (n < kind.head_size || std::memcmp(one, kind.head, (size_t)kind.head_size) != 0) continue;
    std::memcpy(buf, one, (size_t)n);
    got = n;
    newest = st.st_mtim;
  }
  closedir(listing);
  std::free(one);
  return got;
}

}  // namespace qv
