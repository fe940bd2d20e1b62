// A best-times table that several users share, as a family's or a lab's
// folder holds it: whoever saves, the file keeps its owner, group, mode and
// ACL, so every one of them can still save after the others, and every
// time saved is there. Each user is a process that takes a user and group
// number of its own (no account is needed for that), so the cases need
// the super-user; as anyone else they are skipped.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "scores/hi_score.h"
#include "scores/save_place.h"

namespace qv {
namespace shared_table_test {

namespace fs = std::filesystem;

struct User {
  const char* name;
  uid_t uid;
  gid_t gid;                  // the user's own group
  std::vector<gid_t> groups;  // and the groups the user is also in
};

// Numbers no account of this machine has, found once.
uid_t Free_id(uid_t from) {
  while (getpwuid(from) != nullptr || getgrgid(from) != nullptr) from++;
  return from;
}
const uid_t BASE = Free_id(61000);
const gid_t SHARED = BASE + 9;  // the family's or the lab's group
const User ANN{"Ann", BASE, BASE, {SHARED}}, BOB{"Bob", BASE + 1, BASE + 1, {SHARED}},
    CY{"Cy", BASE + 2, BASE + 2, {SHARED}}, ROOT{"Root", 0, 0, {}};

// The access ACL Linux keeps as the extended attribute
// system.posix_acl_access: the owner's, one more user's, the group's, the
// mask's and the others' permissions.
std::string Acl_with_user(uid_t user, int owner, int theirs, int group, int other) {
  struct Entry {
    uint16_t tag, perm;
    uint32_t id;
  };
  const Entry entries[] = {
      {0x01, (uint16_t)owner, 0xFFFFFFFF}, {0x02, (uint16_t)theirs, user},
      {0x04, (uint16_t)group, 0xFFFFFFFF}, {0x10, (uint16_t)(theirs | group), 0xFFFFFFFF},
      {0x20, (uint16_t)other, 0xFFFFFFFF},
  };
  std::string acl("\x02\0\0\0", 4);
  for (const Entry& e : entries) acl.append((const char*)&e, sizeof e);
  return acl;
}

std::string Acl_of(const fs::path& p) {
  char value[512];
  ssize_t n = getxattr(p.c_str(), "system.posix_acl_access", value, sizeof value);
  return n < 0 ? "" : std::string(value, (size_t)n);
}

// Plays one game of `who` that ranks `time` in Dari 8's column and saves it
// into `folder`: the save's result (0 saved), or 90 when the user could not
// be taken on.
int Save_as(const User& who, const fs::path& folder, int16_t time) {
  pid_t child = fork();
  if (child == 0) {
    if (setgroups(who.groups.size(), who.groups.data()) != 0 || setgid(who.gid) != 0 || setuid(who.uid) != 0) _exit(90);
    umask(022);
    Set_save_folder(folder.c_str(), folder.c_str());
    if (Load() != 0) Default_scores();
    Rank_into(hi_score, 0, time, who.name);
    Note_unsaved(0, time, who.name);
    _exit(Save_ranked());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

struct Owner {
  uid_t uid;
  gid_t gid;
  mode_t mode;
};

void Make(const fs::path& p, Owner o, bool folder) {
  if (folder)
    fs::create_directory(p);
  else
    std::filesystem::copy_file("QV1.SAV", p);
  ASSERT_EQ(chown(p.c_str(), o.uid, o.gid), 0) << p;
  ASSERT_EQ(chmod(p.c_str(), o.mode), 0) << p;
}

class SharedTable : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs the super-user, to save as several users";
    // The other users reach the folders through the test's own.
    ASSERT_EQ(chmod(".", 0711), 0);
    Default_scores();
    Set_save_folder(".", ".");
    ASSERT_EQ(Save(), 0);  // an empty table to start from
  }
};

TEST_F(SharedTable, EveryUserCanStillSaveAfterTheOthers) {
  struct Case {
    const char* what;
    Owner folder, table;
    bool acl;  // the table (and the folder) also let Bob in through an ACL
    std::vector<User> savers;
  } cases[] = {
      {"a group's table, its folder group-writable",
       {ANN.uid, SHARED, 0775},
       {ANN.uid, SHARED, 0664},
       false,
       {BOB, ANN, CY, BOB}},
      {"a table all may write, in a sticky folder all may write",
       {0, 0, 01777},
       {ANN.uid, ANN.gid, 0666},
       false,
       {BOB, CY, ANN}},
      {"the super-user saving in a player's private folder",
       {ANN.uid, ANN.gid, 0700},
       {ANN.uid, ANN.gid, 0600},
       false,
       {ROOT, ANN}},
      {"an ACL that lets Bob in", {ANN.uid, ANN.gid, 0755}, {ANN.uid, ANN.gid, 0600}, true, {ANN, BOB, ANN}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = fs::absolute("case" + std::to_string(n++));
    Make(folder, c.folder, true);
    Make(folder / "QV1.SAV", c.table, false);
    if (c.acl) {
      std::string for_folder = Acl_with_user(BOB.uid, 7, 7, 5, 5), for_table = Acl_with_user(BOB.uid, 6, 6, 0, 0);
      if (setxattr(folder.c_str(), "system.posix_acl_access", for_folder.data(), for_folder.size(), 0) != 0 ||
          setxattr((folder / "QV1.SAV").c_str(), "system.posix_acl_access", for_table.data(), for_table.size(), 0) !=
              0) {
        ASSERT_TRUE(errno == ENOTSUP || errno == EOPNOTSUPP) << std::strerror(errno);
        std::printf("skipped \"%s\": the file system here keeps no ACL\n", c.what);
        continue;
      }
    }
    struct stat before;
    ASSERT_EQ(stat((folder / "QV1.SAV").c_str(), &before), 0);
    const std::string acl = Acl_of(folder / "QV1.SAV");

    int16_t time = 100;
    for (const User& who : c.savers) {
      SCOPED_TRACE(std::string(who.name) + " saves " + std::to_string(time));
      int saved = Save_as(who, folder, time);
      ASSERT_NE(saved, 90) << "cannot take on user " << who.uid << " here";
      EXPECT_EQ(saved, 0) << "the save was refused";
      struct stat after;
      ASSERT_EQ(stat((folder / "QV1.SAV").c_str(), &after), 0);
      EXPECT_EQ(after.st_uid, before.st_uid) << "owner";
      EXPECT_EQ(after.st_gid, before.st_gid) << "group";
      EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << "mode";
      EXPECT_EQ(Acl_of(folder / "QV1.SAV"), acl) << "ACL";
      time += 100;
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"QV1.SAV"}) << "nothing left beside it";

    Set_save_folder(folder.c_str(), folder.c_str());
    ASSERT_EQ(Load(), 0);
    for (size_t i = 0; i < c.savers.size(); i++) {
      EXPECT_EQ(hi_score[i].best_time[0], 100 * (int)(i + 1));
      EXPECT_STREQ(hi_score[i].best_name[0], c.savers[i].name);
    }
    Set_save_folder(".", ".");
  }
}

}  // namespace shared_table_test
}  // namespace qv
