// The best-times file in a folder of the player's own: the folder (never
// one missing above it) made private on the first save and not before, the
// file read back from there, the current folder left alone, a folder that
// cannot be made or written refused as an unwritable folder is, and two
// games' first saves at once both saved.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scores/hi_score.h"
#include "scores/save_place.h"

namespace qv {
namespace save_place_test {

namespace fs = std::filesystem;

// Directories are skipped and paths are given relative to top, so comparing with a one-name list
// also fails when a save leaves a temporary file behind. The iterator's order is unspecified, so a
// list of several names would have to be sorted first.
std::vector<std::string> files_below(const fs::path& top) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(top))
    if (!e.is_directory()) found.push_back(fs::relative(e.path(), top).string());
  return found;
}

// The mask 07777 keeps the set-id and sticky bits beside the permissions, so 0700 matches just
// when none of those is set. A path that cannot be read by stat gives -1, which equals no mode.
int mode_of(const fs::path& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 ? (int)(st.st_mode & 07777) : -1;
}

class SavePlace : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all("place");
    fs::create_directory("place");
    top = fs::absolute("place");
    Default_scores();
  }
  void TearDown() override {
    // The chosen folder belongs to the whole process and outlives the test, so it is set back
    // here; otherwise a later test would go on using a folder below "place".
    Set_save_folder(".", ".");
    std::error_code ec;
    // Gives "locked" its write permission back so that the next SetUp can delete it with whatever
    // got inside. The error code takes the failure in tests that never made that folder, where the
    // other overload would throw.
    fs::permissions(top / "locked", fs::perms::owner_all, ec);
  }
  fs::path top;
};

TEST_F(SavePlace, TheFirstSaveMakesThePrivateFolderAndTheFileIsReadBackFromThere) {
  fs::path folder = top / "home" / ".local" / "share" / "quorvane";
  fs::create_directories(top / "home" / ".local" / "share");
  ASSERT_TRUE(Set_save_folder(folder.c_str(), "~/.local/share/quorvane"));
  EXPECT_EQ(Save_place(), SAVE_IN_FOLDER);
  EXPECT_EQ(std::string(Save_file()), (folder / "QV1.SAV").string());
  char shown[2][SHOWN_LINE_MAX + 1];
  ASSERT_EQ(Save_file_lines(SHOWN_LINE_MAX, shown), 1);
  EXPECT_EQ(std::string(shown[0]), "~/.local/share/quorvane/QV1.SAV");

  EXPECT_EQ(Load(), 1) << "no file yet";
  EXPECT_FALSE(fs::exists(folder)) << "loading makes nothing";

  hi_score[0].best_time[1] = 42;
  std::strcpy(hi_score[0].best_name[1], "Pat");
  ASSERT_EQ(Save(), 0);
  EXPECT_EQ(files_below(top), std::vector<std::string>{"home/.local/share/quorvane/QV1.SAV"});
  EXPECT_FALSE(fs::exists("QV1.SAV")) << "nothing in the current folder";
  EXPECT_EQ(mode_of(folder), 0700);

  Default_scores();
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(hi_score[0].best_time[1], 42);
  EXPECT_STREQ(hi_score[0].best_name[1], "Pat");

  // A second save goes beside the first; the folder is not made again.
  hi_score[1].best_time[1] = 50;
  ASSERT_EQ(Save(), 0);
  EXPECT_EQ(files_below(top), std::vector<std::string>{"home/.local/share/quorvane/QV1.SAV"});
}

// Made by someone else (the super-user with the player's HOME), a folder
// above the game's own would lock the player's other programs out: the
// save is refused and nothing is made, until the player makes it.
TEST_F(SavePlace, NoFolderAboveTheGamesOwnIsMade) {
  fs::create_directories(top / "home");
  fs::path folder = top / "home" / ".local" / "share" / "quorvane";
  ASSERT_TRUE(Set_save_folder(folder.c_str(), "~/.local/share/quorvane"));
  hi_score[0].best_time[0] = 12;
  EXPECT_EQ(Save(), 1);
  EXPECT_FALSE(fs::exists(top / "home" / ".local"));
  EXPECT_EQ(hi_score[0].best_time[0], 12) << "kept for the run";

  fs::create_directories(top / "home" / ".local" / "share");
  EXPECT_EQ(Save(), 0);
  EXPECT_EQ(files_below(top), std::vector<std::string>{"home/.local/share/quorvane/QV1.SAV"});
}

// Games whose first saves make the folder at the same moment: the one whose
// folder another made a moment before saves all the same. Each round starts
// a few games at once on a folder not there yet.
TEST_F(SavePlace, FirstSavesAtOnceAllSave) {
  constexpr int ROUNDS = 40, GAMES = 6;
  int refused = 0;
  for (int round = 0; round < ROUNDS; round++) {
    fs::path folder = top / ("round" + std::to_string(round));
    ASSERT_TRUE(Set_save_folder(folder.c_str(), folder.c_str()));
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> games;
    for (int g = 0; g < GAMES; g++) {
      pid_t pid = fork();
      if (pid == 0) {
        close(go[1]);
        char c;
        if (read(go[0], &c, 1) != 0) _exit(2);  // all start when the pipe closes
        _exit(Save() == 0 ? 0 : 1);
      }
      games.push_back(pid);
    }
    close(go[0]);
    close(go[1]);
    for (pid_t pid : games) {
      int status = 0;
      waitpid(pid, &status, 0);
      refused += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  EXPECT_EQ(refused, 0) << "of " << ROUNDS * GAMES << " first saves";
}

TEST_F(SavePlace, AFolderThereAlreadyKeepsItsOwnPermissions) {
  fs::create_directories(top / "shared");
  // Owner all plus group read and enter makes 0750, unlike the 0700 a newly made folder gets, so a
  // save that changed the mode would show.
  fs::permissions(top / "shared", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  // The path keeps its trailing slash here, so simply adding "/QV1.SAV" would give two slashes in
  // a row.
  ASSERT_TRUE(Set_save_folder((top / "shared/").c_str(), "shared/"));
  EXPECT_EQ(std::string(Save_file()), (top / "shared" / "QV1.SAV").string()) << "one '/' between folder and name";
  ASSERT_EQ(Save(), 0);
  EXPECT_EQ(mode_of(top / "shared"), 0750);
  EXPECT_TRUE(fs::exists(top / "shared" / "QV1.SAV"));
}

// As a read-only folder was on DOS: the save is refused, nothing is made.
TEST_F(SavePlace, AFolderThatCannotBeMadeOrWrittenRefusesTheSave) {
  std::ofstream(top / "a-file") << "not a folder";
  fs::create_directory(top / "locked");
  // Mode 0500: the folder can be listed and entered, but its owner may not create anything in it.
  fs::permissions(top / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    const char* name;
    fs::path folder;
  };
  const Case cases[] = {
      {"below a file", top / "a-file" / "quorvane"},
      {"a file in its place", top / "a-file"},
      {"a read-only folder", top / "locked"},
      {"below a read-only folder", top / "locked" / "quorvane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Choosing the folder succeeds in all four cases; it is Save that reports the refusal.
    ASSERT_TRUE(Set_save_folder(c.folder.c_str(), c.folder.c_str()));
    hi_score[0].best_time[0] = 77;
    EXPECT_EQ(Save(), 1);
    EXPECT_EQ(hi_score[0].best_time[0], 77) << "the table keeps the time";
  }
  fs::permissions(top / "locked", fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(top / "locked")) << "as the super-user too, a read-only folder stays empty";
  EXPECT_FALSE(fs::exists("QV1.SAV"));
}

TEST_F(SavePlace, TheCurrentFolderIsTheDosPlace) {
  ASSERT_TRUE(Set_save_folder(".", "."));
  EXPECT_EQ(Save_place(), SAVE_HERE);
  EXPECT_STREQ(Save_file(), "QV1.SAV");
  ASSERT_EQ(Save(), 0);
  EXPECT_TRUE(fs::exists("QV1.SAV"));
  // This file lies in the folder the tests run in, where other tests check that no QV1.SAV exists,
  // so it must not stay.
  fs::remove("QV1.SAV");

  Set_save_in_browser();
  EXPECT_EQ(Save_place(), SAVE_IN_BROWSER);
  EXPECT_STREQ(Save_file(), "QV1.SAV") << "the page's file, which the page keeps in the browser";

  EXPECT_FALSE(Set_save_folder(std::string(5000, 'x').c_str(), "x")) << "a name longer than any path";
}

}  // namespace save_place_test
}  // namespace qv
