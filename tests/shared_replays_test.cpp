// The replays kept beside a shared best-times table: the replays/ folder is
// made as the data folder lets its users share, so that in a family's or a
// lab's folder every player's ranked time keeps its replay and moves the
// others' replays down the board; in a private folder it stays private. Each
// player is a whole game run headless by a process with a user and group
// number of its own (no account is needed for that), so the cases need the
// super-user; as anyone else they are skipped.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/dizu9_solution.h"
#include "support/headless_run.h"
#include "support/other_user.h"

namespace shared_replays_test {

namespace fs = std::filesystem;

struct Player {
  const char* name;
  uid_t uid;
  gid_t gid;      // the player's own group
  bool in_group;  // also in the shared group
};

const uid_t BASE = qvtest::free_id(62000);
const gid_t SHARED = BASE + 9;
const Player ANN{"Ann", BASE, BASE, true}, BOB{"Bob", BASE + 1, BASE + 1, true}, ROOT{"Root", 0, 0, false};

constexpr unsigned SEED = 2027;
constexpr const char* OPEN_DIZU9 = "wait 300\nclick 320 132\nwait 400\n";

// Dizu 9's board for the seed, solved: the clicks that mark its squares.
std::string Solving_clicks() {
  std::string board = qvtest::name("board.json");
  EXPECT_EQ(
      qvtest::run_script(std::string(OPEN_DIZU9) + "dump " + board + "\n", {"--seed", std::to_string(SEED)}).status, 0);
  return qvtest::clicks_on(qvtest::targets_of(qvtest::grid_of(qvtest::read_dump(board)["dizu9"]["values"])));
}

// One game of `who`'s that solves Dizu 9 after `think` ms, names the time
// and goes back to the menu, saving into `folder`, run from a scratch
// folder of the player's own: the game's exit status, 90 when the user
// could not be taken on.
int Play_as(const Player& who, const fs::path& folder, const std::string& clicks, int think) {
  const fs::path scratch = fs::absolute(std::string("home-") + who.name);
  fs::create_directory(scratch);
  if (chown(scratch.c_str(), who.uid, who.gid) != 0) return 91;
  std::string script = std::string(OPEN_DIZU9) + "wait " + std::to_string(think) + "\n" + clicks +
                       "wait 100\nclick 500 335\nwait 300\ntype " + who.name + "\nkey Enter\nwait 1500\n";
  std::vector<gid_t> groups;
  if (who.in_group) groups.push_back(SHARED);
  return qvtest::status_of(qvtest::start_as(who.uid, who.gid, groups, [&] {
    if (chdir(scratch.c_str()) != 0) return 90;
    umask(002);  // as a shared folder's players are told to play
    qvtest::Outcome o =
        qvtest::run_script(script, {"--seed", std::to_string(SEED), "--data-dir", folder.string()}, false);
    return o.status < 0 ? 99 : o.status;
  }));
}

// The folder's kept replays as "place<N> <name>" ("dizu9-place2-0m04s-Ann-
// 2026-05-03.txt" is "place2 Ann"), anything else by its own name.
std::vector<std::string> Kept(const fs::path& replays) {
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(replays)) {
    std::string n = e.path().filename().string();
    size_t name_at = n.find('-', std::strlen("dizu9-placeN-")) + 1;
    size_t name_end = n.find('-', name_at);
    if (n.starts_with("dizu9-place") && name_at != 0 && name_end != std::string::npos)
      kept.push_back(n.substr(6, 6) + " " + n.substr(name_at, name_end - name_at));
    else
      kept.push_back(n);
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

struct Folder {
  uid_t uid;
  gid_t gid;
  mode_t mode;
};

struct Turn {
  const Player* who;
  int think;  // ms before the solving clicks: a longer one is a slower time
};

// Whoever makes replays/, in a shared folder every player's time keeps its
// replay, and a faster time moves the others' down a place; a private folder
// keeps a private one, the player's own even where the super-user made it.
// A replays/ older games made private there, plainly
// the player's own, is shared from then on; one that holds anything else is
// left as it is: the others' replays are then not kept (their times are).
TEST(SharedReplays, EveryPlayerKeepsReplaysAsTheFolderIsShared) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the super-user, to play as several users";
  ASSERT_TRUE(fs::exists(qvtest::binary())) << qvtest::binary();
  qvtest::Reachable_folder reachable;
  ASSERT_TRUE(reachable.enter());  // the players reach their folders through it
  reachable.share_program("QV_BINARY");
  const std::string clicks = Solving_clicks();

  // What is there before: nothing, the folder owner's table that its group
  // may write (as one must be where a new file would be its maker's: in a
  // folder that gives new files the maker's group, or the super-user's
  // first save), or a private replays/ an older game made.
  enum Before { NONE, OWNERS_TABLE, PRIVATE_EMPTY, PRIVATE_WITH_ANOTHERS };
  struct Case {
    const char* what;
    Folder folder;
    Before before;
    std::vector<Turn> turns;
    mode_t replays_mode;
    uid_t replays_uid;
    gid_t replays_gid;
    std::vector<std::string> kept;
  } cases[] = {
      {"a family's folder, 2775",
       {ANN.uid, SHARED, 02775},
       NONE,
       {{&ANN, 4000}, {&BOB, 2000}},
       02775,
       ANN.uid,
       SHARED,
       {"place1 Bob", "place2 Ann"}},
      {"a family's folder without the set-group-id bit, 0775",
       {ANN.uid, SHARED, 0775},
       OWNERS_TABLE,
       {{&BOB, 4000}, {&ANN, 2000}},
       0775,
       BOB.uid,
       SHARED,
       {"place1 Ann", "place2 Bob"}},
      {"a private folder", {ANN.uid, ANN.gid, 0700}, NONE, {{&ANN, 2000}}, 0700, ANN.uid, ANN.gid, {"place1 Ann"}},
      {"the super-user first, in a player's private folder",
       {ANN.uid, ANN.gid, 0700},
       OWNERS_TABLE,
       {{&ROOT, 4000}, {&ANN, 2000}},
       0700,
       ANN.uid,
       ANN.gid,
       {"place1 Ann", "place2 Root"}},
      {"a replays/ older games made private, empty",
       {ANN.uid, SHARED, 02775},
       PRIVATE_EMPTY,
       {{&ANN, 4000}, {&BOB, 2000}},
       02775,
       ANN.uid,
       SHARED,
       {"place1 Bob", "place2 Ann"}},
      {"a private replays/ holding a file of someone else's",
       {ANN.uid, SHARED, 02775},
       PRIVATE_WITH_ANOTHERS,
       {{&ANN, 4000}, {&BOB, 2000}},
       0700,
       ANN.uid,
       SHARED,
       {"notes.txt", "place1 Ann"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = fs::absolute("case" + std::to_string(n++)), replays = folder / "replays";
    fs::create_directory(folder);
    ASSERT_EQ(chown(folder.c_str(), c.folder.uid, c.folder.gid), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.folder.mode), 0);
    if (c.before == OWNERS_TABLE) {
      std::ofstream(folder / "QV1.SAV");
      ASSERT_EQ(chown((folder / "QV1.SAV").c_str(), c.folder.uid, c.folder.gid), 0);
      ASSERT_EQ(chmod((folder / "QV1.SAV").c_str(), 0664), 0);
    }
    if (c.before == PRIVATE_EMPTY || c.before == PRIVATE_WITH_ANOTHERS) {
      fs::create_directory(replays);  // inherits the folder's group, as an older game's did
      if (c.before == PRIVATE_WITH_ANOTHERS) std::ofstream(replays / "notes.txt") << "the super-user's\n";
      ASSERT_EQ(chown(replays.c_str(), ANN.uid, (gid_t)-1), 0);
      ASSERT_EQ(chmod(replays.c_str(), 0700), 0);
    }

    for (const Turn& t : c.turns) {
      SCOPED_TRACE(std::string(t.who->name) + " plays");
      int status = Play_as(*t.who, folder, clicks, t.think);
      ASSERT_NE(status, 90) << "cannot take on user " << t.who->uid << " here";
      EXPECT_EQ(status, 0);
    }

    struct stat st;
    ASSERT_EQ(stat(replays.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.replays_mode) << "replays/'s mode";
    EXPECT_EQ(st.st_uid, c.replays_uid) << "replays/'s owner";
    EXPECT_EQ(st.st_gid, c.replays_gid) << "replays/'s group";
    EXPECT_EQ(Kept(replays), c.kept);
    // Every time is on the board, kept replay or not.
    std::string table = qvtest::slurp((folder / "QV1.SAV").string());
    ASSERT_EQ(table.size(), 428u);
    std::vector<std::string> column;
    for (size_t r = 0; r < c.turns.size(); r++) column.push_back(table.c_str() + 4 + 42 * r + 12);
    std::vector<std::string> want;
    std::vector<Turn> fastest = c.turns;
    std::stable_sort(fastest.begin(), fastest.end(), [](const Turn& a, const Turn& b) { return a.think < b.think; });
    for (const Turn& t : fastest) want.push_back(t.who->name);
    EXPECT_EQ(column, want) << "Dizu 9's names on the board";
  }
}

}  // namespace shared_replays_test
