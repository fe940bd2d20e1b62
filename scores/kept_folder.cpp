// The folders the game keeps its files in beside the best times (replays/):
// made as the data folder itself lets its users share, so that a family's
// or a lab's folder keeps them for every player, and a private one keeps
// them private.
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif

#include "scores/data_file.h"

namespace qv {

// A default ACL of the data folder is the way its users share, and mkdir
// already gave it to the new folder, the mode's bits with it.
static bool Has_default_acl(int dir) {
#ifndef __EMSCRIPTEN__
  return fgetxattr(dir, "system.posix_acl_default", nullptr, 0) > 0;
#else
  (void)dir;
  return false;
#endif
}

// The data folder's group (where this user belongs to it) and its mode
// (group bits, set-group-id and sticky bits and all), the owner always
// able to use it. The super-user's folder goes to the data folder's owner
// as well, so that a save with sudo in a player's own folder does not
// lock the player out of it. The owner and group first: a change of them
// may clear the set-group-id bit.
static void Share_as(int folder, int dir, const struct stat& data) {
  uid_t owner = geteuid() == 0 ? data.st_uid : (uid_t)-1;
  if (fchown(folder, owner, data.st_gid) != 0) {
    // Not in the data folder's group: its own one is kept.
  }
  if (!Has_default_acl(dir) && fchmod(folder, (data.st_mode & 07777) | S_IRWXU) != 0) {
    // Left as mkdir made it; a keep in it still works for its owner.
  }
}

// A folder older games made private (0700) in a data folder that is
// shared, plainly made by the game and of no one else's: this user's,
// holding nothing but this user's plain files. Anything else is left as
// it is.
static bool Made_private_by_the_game(int folder, const struct stat& data) {
  struct stat st;
  if (fstat(folder, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 07777) != 0700) return false;
  if (((data.st_mode & 07777) | S_IRWXU) == 0700) return false;  // the data folder is private too
  int again = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = again < 0 ? nullptr : fdopendir(again);
  if (!listing) {
    if (again >= 0) close(again);
    return false;
  }
  bool ours = true;
  while (struct dirent* e = readdir(listing)) {
    if (e->d_name[0] == '.' && (e->d_name[1] == '\0' || (e->d_name[1] == '.' && e->d_name[2] == '\0'))) continue;
    struct stat f;
    ours = ours && fstatat(folder, e->d_name, &f, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(f.st_mode) && f.st_nlink == 1 &&
           f.st_uid == geteuid();
  }
  closedir(listing);
  return ours;
}

int Open_kept_folder(int dir, const char* sub) {
  struct stat data;
  if (fstat(dir, &data) != 0) return -1;
  bool made = mkdirat(dir, sub, (data.st_mode & 07777) | S_IRWXU) == 0;
  if (!made && errno != EEXIST) return -1;
  int folder = openat(dir, sub, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return -1;
  if (made || Made_private_by_the_game(folder, data)) Share_as(folder, dir, data);
  return folder;
}

}  // namespace qv
