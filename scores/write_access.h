// Who may write a file, and who may open another at all, read from their
// owners, modes and access ACLs: what the turn file is judged and made by.
#pragma once
#include <cstdint>

#include <sys/types.h>

namespace qv {

// One entry of an access ACL, as Linux keeps it (the mode's three classes
// alone where a file has no ACL): whose it is (the owner, a named user, the
// owning group, a named group, the mask, the others), the permission bits,
// and the named user's or group's number.
constexpr uint16_t ACL_OWNER = 0x01, ACL_USER = 0x02, ACL_OWNING_GROUP = 0x04, ACL_GROUP = 0x08, ACL_MASK = 0x10,
                   ACL_OTHERS = 0x20;
constexpr uint16_t MAY_READ = 4, MAY_WRITE = 2;
constexpr int ACL_ENTRIES_MAX = 64;

struct Acl_entry {
  uint16_t tag, perm;
  uint32_t id;
};

struct Access {
  uid_t uid;
  gid_t gid;
  int count;
  Acl_entry entries[ACL_ENTRIES_MAX];
};

// The open file's owner, group and access entries; false when they cannot
// be read (or it has more entries than are judged here).
bool Read_access(int fd, Access* access);

// Whether `user` may write the file. Group membership is looked up in the
// user database, the same for every game of the machine; a user it does not
// know counts as a member of no group.
bool May_write(const Access& file, uid_t user);

// Whether no one but the writers of `file` may open `other` for reading or
// writing, leaving aside `other`'s owner (who may always give itself
// permissions: judged apart, with May_write).
bool Opened_by_writers_only(const Access& other, const Access& file);

// Gives the open file `fd` (this user's, or given `file`'s owner and group
// where that was allowed) permissions that let the writers of `file` open
// it for writing, and no one else open it at all: an ACL where the file
// system takes one, else the mode alone, which may then let in fewer of
// them. False when neither could be set.
bool Give_writers_only(int fd, const Access& file);

}  // namespace qv
