// The data folder the environment gives the whole program: an unusable
// $XDG_DATA_HOME counts as unset, with a word on standard error (only a
// --data-dir the player gave is a usage error), a folder missing above the
// data folder is never made, and the super-user started with a player's
// HOME reads that player's times but writes nothing there.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_json.h"
#include "support/headless_run.h"
#include "support/vuzo10_solution.h"

namespace data_folder_test {

namespace fs = std::filesystem;
namespace json = qvtest::json;

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(qvtest::binary())) << qvtest::binary();
    home = fs::absolute("home");
    fs::create_directories(home / ".local/share");
    setenv("HOME", home.c_str(), 1);
  }
  fs::path home;
};

TEST_F(DataFolder, AnUnusableXdgDataHomeCountsAsUnset) {
  fs::create_directories("xdg");
  const std::string in_home = (home / ".local/share/quorvane/QV1.SAV").string();
  struct Case {
    const char* what;
    std::string xdg;
    std::vector<std::string> args;
    int status;
    std::string file;     // as --help names it
    std::string warning;  // on standard error
  } cases[] = {
      {"a usable one", fs::absolute("xdg").string(), {}, 0, fs::absolute("xdg/quorvane/QV1.SAV").string(), ""},
      {"a relative one",
       "xdg",
       {},
       0,
       in_home,
       "quorvane: XDG_DATA_HOME is not an absolute path, so it is left aside; the best times are kept in "
       "~/.local/share/quorvane\n"},
      {"one too long for any path",
       "/" + std::string(5000, 'x'),
       {},
       0,
       in_home,
       "quorvane: XDG_DATA_HOME is too long, so it is left aside; the best times are kept in "
       "~/.local/share/quorvane\n"},
      {"a --data-dir too long", "", {"--data-dir", std::string(5000, 'x')}, 2, "", "--data-dir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("XDG_DATA_HOME", c.xdg.c_str(), 1);
    std::vector<std::string> args = c.args;
    args.push_back("--help");
    qvtest::Outcome r = qvtest::run_by_environment(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0) {
      EXPECT_NE(r.out.find("\nBest times: " + c.file + "\n"), std::string::npos) << r.out;
      EXPECT_EQ(r.err, c.warning);
    } else {
      EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
    }
  }
  unsetenv("XDG_DATA_HOME");
}

// Only the game's own folder is ever made: with ~/.local/share missing, a
// ranked time is refused (told on the name entry, and why on standard
// error), and nothing is made in the home.
TEST_F(DataFolder, AMissingFolderAboveTheDataFolderIsToldAndNeverMade) {
  fs::remove_all(home / ".local");
  unsetenv("XDG_DATA_HOME");
  const std::string dial = qvtest::name("dial.json"), entry = qvtest::name("entry.json");
  qvtest::Outcome first =
      qvtest::run_script(std::string(qvtest::OPEN_VUZO10) + "dump " + dial + "\n", {"--seed", "31"}, false);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "") << "nothing to tell before a time is ranked";
  qvtest::Outcome won = qvtest::run_script(
      qvtest::vuzo10_solved(qvtest::read_dump(dial)) + "wait 4500\ntype Me\nkey Enter\nwait 300\ndump " + entry + "\n",
      {"--seed", "31"}, false);
  ASSERT_EQ(won.status, 0) << won.err;
  EXPECT_EQ(qvtest::read_dump(entry)["name_entry"]["phase"].string, "not saved");
  EXPECT_EQ(won.err, "quorvane: ~/.local/share is not there, so no best time is saved until it is made\n");
  EXPECT_TRUE(fs::is_empty(home));
}

// sudo -E, or the super-user with HOME set: a folder made there would be
// the super-user's and lock the player out. So too with the super-user's own
// HOME and a $XDG_DATA_HOME that names the player's folder (sudo -E keeps
// it). Start-up says so, the name entry tells the time could not be saved,
// and nothing appears in the player's home.
TEST_F(DataFolder, TheSuperUserWritesNothingInAnotherUsersHome) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the super-user, to play in a home that is someone else's";
  uid_t player = 61000;
  while (getpwuid(player) != nullptr) player++;
  ASSERT_EQ(chmod(".", 0711), 0);
  const fs::path own = fs::absolute("root-home");
  fs::create_directories(own);
  struct Case {
    const char* what;
    fs::path home;
    std::string xdg;  // unset when empty
    fs::path told;    // the folder start-up names as another user's
  } cases[] = {
      {"the player's HOME", home, "", home},
      {"the super-user's HOME, XDG_DATA_HOME in the player's", own, (home / ".local/share").string(),
       home / ".local/share"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home);
    fs::create_directories(home / ".local/share");
    for (const fs::path& p : {home, home / ".local", home / ".local/share"})
      ASSERT_EQ(chown(p.c_str(), player, player), 0);
    setenv("HOME", c.home.c_str(), 1);
    if (c.xdg.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", c.xdg.c_str(), 1);

    const std::string dial = qvtest::name("dial.json"), entry = qvtest::name("entry.json");
    qvtest::Outcome first =
        qvtest::run_script(std::string(qvtest::OPEN_VUZO10) + "dump " + dial + "\n", {"--seed", "31"}, false);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("quorvane: " + c.told.string() + " belongs to another user, so no best time is saved"),
              std::string::npos)
        << first.err;
    qvtest::Outcome won = qvtest::run_script(qvtest::vuzo10_solved(qvtest::read_dump(dial)) +
                                                 "wait 4500\ntype Root\nkey Enter\nwait 300\n"
                                                 "dump " +
                                                 entry + "\n",
                                             {"--seed", "31"}, false);
    ASSERT_EQ(won.status, 0) << won.err;
    EXPECT_EQ(qvtest::read_dump(entry)["name_entry"]["phase"].string, "not saved");
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(home)) found.push_back(fs::relative(e.path(), home));
    EXPECT_EQ(found, (std::vector<std::string>{".local", ".local/share"})) << "nothing made in the player's home";
  }
  unsetenv("XDG_DATA_HOME");
}

}  // namespace data_folder_test
