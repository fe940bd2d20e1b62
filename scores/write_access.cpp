// Who may write a file, and who may open another at all, from their owners,
// modes and access ACLs (the mode's three classes where there is no ACL).
#include "scores/write_access.h"

#include <cerrno>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif
#include <unistd.h>

namespace qv {

constexpr uint32_t NO_ID = 0xFFFFFFFFu;
#ifndef __EMSCRIPTEN__
static const char ACCESS_ACL[] = "system.posix_acl_access";
constexpr int ACL_BYTES_MAX = 4 + 8 * ACL_ENTRIES_MAX;
#endif

static bool Add(Access* a, uint16_t tag, uint16_t perm, uint32_t id) {
  if (a->count >= ACL_ENTRIES_MAX) return false;
  a->entries[a->count++] = {tag, perm, id};
  return true;
}

bool Read_access(int fd, Access* a) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  a->uid = st.st_uid;
  a->gid = st.st_gid;
  a->count = 0;
#ifndef __EMSCRIPTEN__
  unsigned char raw[ACL_BYTES_MAX];
  ssize_t size = fgetxattr(fd, ACCESS_ACL, raw, sizeof raw);
  if (size >= 0) {
    if (size < 4 || (size - 4) % 8 != 0 || raw[0] != 2 || raw[1] != 0 || raw[2] != 0 || raw[3] != 0) return false;
    for (ssize_t at = 4; at < size; at += 8) {
      uint32_t id = (uint32_t)raw[at + 4] | (uint32_t)raw[at + 5] << 8 | (uint32_t)raw[at + 6] << 16 |
                    (uint32_t)raw[at + 7] << 24;
      Add(a, (uint16_t)(raw[at] | raw[at + 1] << 8), (uint16_t)(raw[at + 2] | raw[at + 3] << 8), id);
    }
    return true;
  }
  if (errno != ENODATA && errno != ENOTSUP) return false;  // too many entries, among others
#endif
  Add(a, ACL_OWNER, (uint16_t)(st.st_mode >> 6 & 7), NO_ID);
  Add(a, ACL_OWNING_GROUP, (uint16_t)(st.st_mode >> 3 & 7), NO_ID);
  Add(a, ACL_OTHERS, (uint16_t)(st.st_mode & 7), NO_ID);
  return true;
}

// ---- Reading the entries ------------------------------------------------------

static bool Is_group(const Acl_entry& e) { return e.tag == ACL_OWNING_GROUP || e.tag == ACL_GROUP; }
static gid_t Group_of(const Access& a, const Acl_entry& e) { return e.tag == ACL_OWNING_GROUP ? a.gid : e.id; }
static uid_t User_of(const Access& a, const Acl_entry& e) { return e.tag == ACL_OWNER ? a.uid : e.id; }

// What an entry grants: the mask limits the named users' and every group's.
static uint16_t Granted(const Access& a, const Acl_entry& e) {
  uint16_t mask = 7;
  for (int k = 0; k < a.count; k++)
    if (a.entries[k].tag == ACL_MASK) mask = a.entries[k].perm;
  return e.tag == ACL_USER || Is_group(e) ? e.perm & mask : e.perm;
}

static uint16_t Others_of(const Access& a) {
  for (int k = 0; k < a.count; k++)
    if (a.entries[k].tag == ACL_OTHERS) return a.entries[k].perm;
  return 0;
}

// Whether the ACL has an entry of its own for the user (as owner or named),
// or for the group.
static bool Names_user(const Access& a, uid_t user) {
  if (user == a.uid) return true;
  for (int k = 0; k < a.count; k++)
    if (a.entries[k].tag == ACL_USER && a.entries[k].id == user) return true;
  return false;
}

static bool Names_group(const Access& a, gid_t group) {
  for (int k = 0; k < a.count; k++)
    if (Is_group(a.entries[k]) && Group_of(a, a.entries[k]) == group) return true;
  return false;
}

// Every user the file does not name may write it: each group's entry lets
// its members, and the others' lets the rest.
static bool Unnamed_may_write(const Access& f) {
  for (int k = 0; k < f.count; k++)
    if (Is_group(f.entries[k]) && (Granted(f, f.entries[k]) & MAY_WRITE) == 0) return false;
  return (Others_of(f) & MAY_WRITE) != 0;
}

// The groups the user database gives the user: how many, or -1 where it
// knows no such user (or gives more than there is room for).
static int Groups_of(uid_t user, gid_t* groups, int room) {
#ifndef __EMSCRIPTEN__
  struct passwd pw, *found = nullptr;
  char buf[4096];
  if (getpwuid_r(user, &pw, buf, sizeof buf, &found) != 0 || found == nullptr) return -1;
  int n = room;
  return getgrouplist(pw.pw_name, pw.pw_gid, groups, &n) < 0 ? -1 : n;
#else
  (void)user, (void)groups, (void)room;
  return -1;
#endif
}

// ---- Judging --------------------------------------------------------------

// As the system decides: the owner's entry, else the user's own, else the
// groups' (any that lets), else the others'.
bool May_write(const Access& f, uid_t user) {
  if (user == 0) return true;
  for (int k = 0; k < f.count; k++) {
    const Acl_entry& e = f.entries[k];
    if ((e.tag == ACL_OWNER || e.tag == ACL_USER) && User_of(f, e) == user) return (Granted(f, e) & MAY_WRITE) != 0;
  }
  if (Unnamed_may_write(f)) return true;
  gid_t groups[256];
  int n = Groups_of(user, groups, 256);
  if (n < 0) return false;
  bool member = false;
  for (int k = 0; k < f.count; k++) {
    const Acl_entry& e = f.entries[k];
    if (!Is_group(e)) continue;
    for (int g = 0; g < n; g++)
      if (groups[g] == Group_of(f, e)) {
        if (Granted(f, e) & MAY_WRITE) return true;
        member = true;
      }
  }
  return !member && (Others_of(f) & MAY_WRITE) != 0;
}

// Whether every member of the group may write the file (leaving aside a
// member whom the file names and denies: a file set up so is not judged
// here).
static bool Members_may_write(const Access& f, gid_t group) {
  if (Unnamed_may_write(f)) return true;
  for (int k = 0; k < f.count; k++)
    if (Is_group(f.entries[k]) && Group_of(f, f.entries[k]) == group && (Granted(f, f.entries[k]) & MAY_WRITE))
      return true;
  return false;
}

// Whether everyone `t` leaves to its others' entry may write `f`: f's
// others may, and every user and group f names that t does not name lets
// its own write too.
static bool Others_may_write(const Access& t, const Access& f) {
  if ((Others_of(f) & MAY_WRITE) == 0) return false;
  for (int k = 0; k < f.count; k++) {
    const Acl_entry& e = f.entries[k];
    bool left_to_others = e.tag == ACL_OWNER || e.tag == ACL_USER ? !Names_user(t, User_of(f, e))
                          : Is_group(e)                           ? !Names_group(t, Group_of(f, e))
                                                                  : false;
    if (left_to_others && (Granted(f, e) & MAY_WRITE) == 0) return false;
  }
  return true;
}

bool Opened_by_writers_only(const Access& t, const Access& f) {
  for (int k = 0; k < t.count; k++) {
    const Acl_entry& e = t.entries[k];
    if ((Granted(t, e) & (MAY_READ | MAY_WRITE)) == 0) continue;
    if (e.tag == ACL_USER && !May_write(f, e.id)) return false;
    if (Is_group(e) && !Members_may_write(f, Group_of(t, e))) return false;
    if (e.tag == ACL_OTHERS && !Others_may_write(t, f)) return false;
  }
  return true;
}

// ---- Giving -----------------------------------------------------------------

// Sets the entry for a named user or group, adding it where there is none
// (two of the file's named entries may come to one here).
static void Allow(Access* t, uint16_t tag, uint32_t id, uint16_t perm) {
  for (int k = 0; k < t->count; k++)
    if (t->entries[k].tag == tag && t->entries[k].id == id) {
      t->entries[k].perm |= perm;
      return;
    }
  Add(t, tag, perm, id);
}

// In the order the system keeps them: by kind, the named ones by number.
static void Sort_entries(Access* t) {
  for (int k = 1; k < t->count; k++)
    for (int j = k; j > 0; j--) {
      Acl_entry &a = t->entries[j - 1], &b = t->entries[j];
      if (a.tag < b.tag || (a.tag == b.tag && a.id <= b.id)) break;
      Acl_entry swap = a;
      a = b;
      b = swap;
    }
}

// The file's writers, each where the new file's owner and group put them:
// its owner (the maker, a writer) writes; the file's owner and its named
// users by their own entries; its groups by theirs; the new file's group as
// its members may write the file; the others as every one of them may.
bool Give_writers_only(int fd, const Access& f) {
  Access t;
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  t.uid = st.st_uid;
  t.gid = st.st_gid;
  t.count = 0;
  uint16_t owning = Members_may_write(f, t.gid) ? MAY_WRITE : 0;
  Add(&t, ACL_OWNER, MAY_WRITE, NO_ID);
  for (int k = 0; k < f.count; k++) {
    const Acl_entry& e = f.entries[k];
    uint16_t perm = Granted(f, e) & MAY_WRITE;
    if ((e.tag == ACL_OWNER || e.tag == ACL_USER) && User_of(f, e) != t.uid) Allow(&t, ACL_USER, User_of(f, e), perm);
    if (Is_group(e) && Group_of(f, e) != t.gid) Allow(&t, ACL_GROUP, Group_of(f, e), perm);
    if (Is_group(e) && Group_of(f, e) == t.gid) owning |= perm;
  }
  Add(&t, ACL_OWNING_GROUP, owning, NO_ID);
  uint16_t group_class = owning;
  bool named = false;
  for (int k = 0; k < t.count; k++)
    if (t.entries[k].tag == ACL_USER || t.entries[k].tag == ACL_GROUP) {
      group_class |= t.entries[k].perm;
      named = true;
    }
  if (named) Add(&t, ACL_MASK, group_class, NO_ID);
  Add(&t, ACL_OTHERS, Others_may_write(t, f) ? MAY_WRITE : 0, NO_ID);
  Sort_entries(&t);
#ifndef __EMSCRIPTEN__
  unsigned char raw[ACL_BYTES_MAX] = {2, 0, 0, 0};
  for (int k = 0; k < t.count; k++) {
    unsigned char* at = raw + 4 + 8 * k;
    const Acl_entry& e = t.entries[k];
    at[0] = (unsigned char)e.tag, at[1] = (unsigned char)(e.tag >> 8);
    at[2] = (unsigned char)e.perm, at[3] = (unsigned char)(e.perm >> 8);
    for (int b = 0; b < 4; b++) at[4 + b] = (unsigned char)(e.id >> (8 * b));
  }
  if (fsetxattr(fd, ACCESS_ACL, raw, (size_t)(4 + 8 * t.count), 0) == 0) return true;
#endif
  // The mode alone: no named entry lets anyone in, so the others are
  // judged again without them.
  Access plain = {t.uid, t.gid, 0, {}};
  Add(&plain, ACL_OWNER, MAY_WRITE, NO_ID);
  Add(&plain, ACL_OWNING_GROUP, owning, NO_ID);
  uint16_t others = Others_may_write(plain, f) ? MAY_WRITE : 0;
  return fchmod(fd, (mode_t)(MAY_WRITE << 6 | owning << 3 | others)) == 0;
}

}  // namespace qv
