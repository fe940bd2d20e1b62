// A best-times table that several users share, as a family's or a lab's
// folder holds it: whoever saves, the file keeps its owner, group, mode and
// ACL, so every one of them can still save after the others, and every
// time saved is there. Each user is a process that takes a user and group
// number of its own (no account is needed for that), so the cases need
// the super-user; as anyone else they are skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scores/hi_score.h"
#include "scores/save_place.h"
#include "support/lock_holder.h"
#include "support/other_games_save.h"
#include "support/other_user.h"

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
const uid_t BASE = qvtest::free_id(61000);
const gid_t SHARED = BASE + 9;  // the family's or the lab's group
const User ANN{"Ann", BASE, BASE, {SHARED}}, BOB{"Bob", BASE + 1, BASE + 1, {SHARED}},
    CY{"Cy", BASE + 2, BASE + 2, {SHARED}}, DAN{"Dan", BASE + 3, BASE + 3, {}}, ROOT{"Root", 0, 0, {}};

// An ACL as Linux keeps it in the extended attributes
// system.posix_acl_access and system.posix_acl_default: each entry's kind,
// permissions and named user or group, in the kernel's order.
struct Acl_entry {
  uint16_t tag, perm;
  uint32_t id;
};
constexpr uint32_t NO_ID = 0xFFFFFFFF;

std::string Acl(const std::vector<Acl_entry>& entries) {
  std::string acl("\x02\0\0\0", 4);
  for (const Acl_entry& e : entries) acl.append((const char*)&e, sizeof e);
  return acl;
}

// The owner's, one more user's, the group's, the mask's and the others'
// permissions.
std::string Acl_with_user(uid_t user, int owner, int theirs, int group, int other) {
  return Acl({{0x01, (uint16_t)owner, NO_ID},
              {0x02, (uint16_t)theirs, user},
              {0x04, (uint16_t)group, NO_ID},
              {0x10, (uint16_t)(theirs | group), NO_ID},
              {0x20, (uint16_t)other, NO_ID}});
}

std::string Acl_of(const fs::path& p) {
  char value[512];
  ssize_t n = getxattr(p.c_str(), "system.posix_acl_access", value, sizeof value);
  return n < 0 ? "" : std::string(value, (size_t)n);
}

// Takes on `who` in this process; false when it cannot be done here.
bool Become(const User& who) { return qvtest::become(who.uid, who.gid, who.groups); }

// Runs `body` in a process of `who`'s: its exit status, 90 when the user
// could not be taken on.
pid_t Start_as(const User& who, const std::function<int()>& body) {
  return qvtest::start_as(who.uid, who.gid, who.groups, body);
}

// Plays one game of `who` that ranks `time` in Dari 8's column and saves it
// into `folder`: the save's result (0 saved), or 90 when the user could not
// be taken on.
pid_t Start_save_as(const User& who, const fs::path& folder, int16_t time) {
  return Start_as(who, [&who, folder, time] {
    umask(022);
    Set_save_folder(folder.c_str(), folder.c_str());
    if (Load() != 0) Default_scores();
    Rank_into(hi_score, 0, time, who.name);
    Note_unsaved(0, time, who.name);
    return (int)Save_ranked();
  });
}

int Save_as(const User& who, const fs::path& folder, int16_t time) {
  return qvtest::status_of(Start_save_as(who, folder, time));
}

// Whether `who` may open `path` with `flags` (O_RDONLY, O_WRONLY).
bool Opens(const User& who, const fs::path& path, int flags) {
  return qvtest::status_of(
             Start_as(who, [&path, flags] { return open(path.c_str(), flags | O_NOFOLLOW) >= 0 ? 0 : 1; })) == 0;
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
    ASSERT_TRUE(reachable_.enter());  // the other users reach the folders through it
    Default_scores();
    Set_save_folder(".", ".");
    ASSERT_EQ(Save(), 0);  // an empty table to start from
  }
  qvtest::Reachable_folder reachable_;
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

namespace qv {
namespace shared_table_test {

// What the processes of a Holder are to do, set before each starts.
const User* Holding_user;
fs::path Holding_folder;

// A reader who may read the table: a read lock on it, held.
bool Read_lock_as_the_reader() {
  struct flock l = {};
  l.l_type = F_RDLCK;
  return Become(*Holding_user) && fcntl(open((Holding_folder / "QV1.SAV").c_str(), O_RDONLY), F_SETLK, &l) == 0;
}

// A writer in the middle of its save (see Other_games_save).
bool Take_a_turn_as_the_holder() {
  if (!Become(*Holding_user)) return false;
  Set_save_folder(Holding_folder.c_str(), Holding_folder.c_str());
  return qvtest::Other_games_save::take_turn_and_read();
}

// A reader who holds, beside its read lock on the table, the lock of a turn
// file that was there before any game made one.
bool Lock_a_planted_turn_file_as_the_reader() {
  struct flock l = {};
  l.l_type = F_WRLCK;
  return Read_lock_as_the_reader() &&
         fcntl(open((Holding_folder / ".QV1.SAV.turn").c_str(), O_WRONLY), F_OFD_SETLK, &l) == 0;
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Someone who may read a shared table but not write it holds a read lock on
// it while one writer is in the middle of its save and another saves: the
// other waits for its turn, so that both times are in the file; the turn
// file that stands in for the table's lock meanwhile opens for the table's
// writers, and for no one else; the table keeps its owner, group, mode and
// ACL, and nothing is left beside it.
TEST_F(SharedTable, AReaderHoldsNoOneUpAndCostsNoTime) {
  struct Case {
    const char* what;
    Owner folder, table;
    std::string table_acl;       // with one for the folder that lets Bob in too
    std::string folder_default;  // the folder's default ACL, with table_acl
    User reader;
    bool reader_writes;  // the table is everyone's to write
    User holder, saver;
    std::vector<User> writers;
  } cases[] = {
      {"a group's table",
       {ANN.uid, SHARED, 02775},
       {ANN.uid, SHARED, 0664},
       "",
       "",
       DAN,
       false,
       BOB,
       CY,
       {ANN, BOB, CY}},
      {"the super-user in the middle of its save, in a group's folder",
       {ANN.uid, SHARED, 02775},
       {ANN.uid, SHARED, 0664},
       "",
       "",
       DAN,
       false,
       ROOT,
       BOB,
       {ANN, BOB, CY}},
      {"a table Bob may write through an ACL",
       {ANN.uid, ANN.gid, 0755},
       {ANN.uid, ANN.gid, 0644},
       Acl_with_user(BOB.uid, 6, 6, 4, 4),
       "",
       CY,
       false,
       BOB,
       ANN,
       {ANN, BOB}},
      {"a table all may write, in a sticky folder",
       {0, 0, 01777},
       {ANN.uid, ANN.gid, 0666},
       "",
       "",
       DAN,
       true,
       BOB,
       CY,
       {ANN, BOB, CY, DAN}},
      {"a lab's folder whose default ACL lets Bob write and Dan read",
       {ANN.uid, ANN.gid, 0750},
       {ANN.uid, ANN.gid, 0640},
       Acl({{0x01, 6, NO_ID},
            {0x02, 6, BOB.uid},
            {0x02, 4, DAN.uid},
            {0x04, 4, NO_ID},
            {0x10, 6, NO_ID},
            {0x20, 0, NO_ID}}),
       Acl({{0x01, 7, NO_ID},
            {0x02, 7, BOB.uid},
            {0x02, 5, DAN.uid},
            {0x04, 5, NO_ID},
            {0x10, 7, NO_ID},
            {0x20, 0, NO_ID}}),
       DAN,
       false,
       BOB,
       ANN,
       {ANN, BOB}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = fs::absolute("reader" + std::to_string(n++)), table = folder / "QV1.SAV",
                   turn_file = folder / ".QV1.SAV.turn";
    Make(folder, c.folder, true);
    Make(table, c.table, false);
    if (!c.table_acl.empty()) {
      std::string for_folder = c.folder_default.empty() ? Acl_with_user(BOB.uid, 7, 7, 5, 5) : c.folder_default;
      if (setxattr(folder.c_str(), "system.posix_acl_access", for_folder.data(), for_folder.size(), 0) != 0 ||
          (!c.folder_default.empty() &&
           setxattr(folder.c_str(), "system.posix_acl_default", for_folder.data(), for_folder.size(), 0) != 0) ||
          setxattr(table.c_str(), "system.posix_acl_access", c.table_acl.data(), c.table_acl.size(), 0) != 0) {
        ASSERT_TRUE(errno == ENOTSUP || errno == EOPNOTSUPP) << std::strerror(errno);
        std::printf("skipped \"%s\": the file system here keeps no ACL\n", c.what);
        continue;
      }
    }
    struct stat before;
    ASSERT_EQ(stat(table.c_str(), &before), 0);
    const std::string acl = Acl_of(table);

    Holding_user = &c.reader;
    Holding_folder = folder;
    qvtest::Holder reader(Read_lock_as_the_reader);
    ASSERT_TRUE(reader.held());
    Holding_user = &c.holder;
    qvtest::Holder holder(Take_a_turn_as_the_holder, -1, qvtest::Other_games_save::write_own_time);
    ASSERT_TRUE(holder.held());

    EXPECT_EQ(access(turn_file.c_str(), F_OK), 0) << "no turn file while the reader holds the table";
    for (const User& who : c.writers) EXPECT_TRUE(Opens(who, turn_file, O_WRONLY)) << who.name;
    if (!c.reader_writes) {
      EXPECT_FALSE(Opens(c.reader, turn_file, O_RDONLY)) << "the reader, to read";
      EXPECT_FALSE(Opens(c.reader, turn_file, O_WRONLY)) << "the reader, to write";
    }

    pid_t saver = Start_save_as(c.saver, folder, 100);
    holder.release();
    EXPECT_EQ(qvtest::status_of(saver), 0) << "the save was refused";
    reader.release();

    struct stat after;
    ASSERT_EQ(stat(table.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid) << "owner";
    EXPECT_EQ(after.st_gid, before.st_gid) << "group";
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << "mode";
    EXPECT_EQ(Acl_of(table), acl) << "ACL";
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"QV1.SAV"}) << "left beside it";
    Set_save_folder(folder.c_str(), folder.c_str());
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(hi_score[0].best_time[0], 100) << "the saver's time";
    EXPECT_EQ(hi_score[0].best_time[qvtest::Other_games_save::column], qvtest::Other_games_save::time)
        << "the time of the game in the middle of its save";
    Set_save_folder(".", ".");
  }
}

// A turn file someone who may not write the table can hold, there before
// any game made one, holds no one up while that someone holds it and a read
// lock on the table: the reader's own in a sticky folder, whatever its
// permissions, or a writer's that anyone may open. It stays as it was.
TEST_F(SharedTable, ATurnFileSomeoneElseCouldHoldIsPassedOver) {
  struct Case {
    const char* what;
    Owner folder, table, turn_file;
    User reader;
  } cases[] = {
      {"the reader's own, everyone's to write, in a sticky folder",
       {0, 0, 01777},
       {ANN.uid, ANN.gid, 0644},
       {BOB.uid, BOB.gid, 0222},
       BOB},
      {"the reader's own, for no one else to open, in a sticky folder",
       {0, 0, 01777},
       {ANN.uid, ANN.gid, 0644},
       {BOB.uid, BOB.gid, 0200},
       BOB},
      {"a writer's that anyone may write, in a group's folder",
       {ANN.uid, SHARED, 02775},
       {ANN.uid, SHARED, 0664},
       {CY.uid, SHARED, 0666},
       DAN},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = fs::absolute("planted" + std::to_string(n++)), turn_file = folder / ".QV1.SAV.turn";
    Make(folder, c.folder, true);
    Make(folder / "QV1.SAV", c.table, false);
    close(open(turn_file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0));
    ASSERT_EQ(chown(turn_file.c_str(), c.turn_file.uid, c.turn_file.gid), 0);
    ASSERT_EQ(chmod(turn_file.c_str(), c.turn_file.mode), 0);
    Holding_user = &c.reader;
    Holding_folder = folder;
    qvtest::Holder reader(Lock_a_planted_turn_file_as_the_reader);
    ASSERT_TRUE(reader.held());
    EXPECT_EQ(Save_as(ANN, folder, 100), 0) << "the save was refused";
    reader.release();
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{".QV1.SAV.turn", "QV1.SAV"})) << "the planted file stays";
    Set_save_folder(folder.c_str(), folder.c_str());
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(hi_score[0].best_time[0], 100);
    Set_save_folder(".", ".");
  }
}

}  // namespace shared_table_test
}  // namespace qv
