// A game whose turn found no QV1.SAV to lock (the folder's first save) may
// make the file, but never replace one another game made meanwhile: that
// game's time may not be in the table this one read, and a third game may
// already hold a turn at its file. The write then reports the race, and the
// save takes a turn at the file that is there and ranks into it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "scores/data_file.h"
#include "scores/hi_score.h"
#include "scores/save_place.h"

namespace qv {
namespace first_saves_test {

const unsigned char HEAD[4] = {'Q', '&', 'V', 1};
const Data_file TABLE = {SAVE_FILE_NAME, HEAD, 4, SAVE_FILE_SIZE};

std::string Bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FirstSave : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(mkdtemp(folder_), nullptr);
    ASSERT_TRUE(Set_save_folder(folder_, folder_));
    path_ = std::string(folder_) + "/" + SAVE_FILE_NAME;
  }
  void TearDown() override {
    unlink(path_.c_str());
    rmdir(folder_);
    Set_save_folder(".", ".");
  }
  char folder_[32] = "first-save-XXXXXX";
  std::string path_;
};

TEST_F(FirstSave, MakesTheFileButNeverReplacesOneMadeMeanwhile) {
  const unsigned char mine[SAVE_FILE_SIZE] = {'Q', '&', 'V', 1, 'm'};
  const std::string theirs = std::string("Q&V\1", 4) + std::string(SAVE_FILE_SIZE - 4, 't');
  struct Case {
    const char* what;
    bool made_meanwhile;
    int16_t result;
  } cases[] = {
      {"no other game saved", false, 0},
      {"another game's first save made the file", true, WRITE_RACED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unlink(path_.c_str());
    Save_turn turn;
    ASSERT_EQ(Take_save_turn(&turn, 400, false), 0);
    EXPECT_TRUE(turn.no_file_yet);
    if (c.made_meanwhile) std::ofstream(path_, std::ios::binary) << theirs;
    EXPECT_EQ(Write_safely(turn.dir, TABLE, mine, SAVE_FILE_SIZE, turn.no_file_yet), c.result);
    End_save_turn(&turn);
    EXPECT_EQ(Bytes_of(path_), c.made_meanwhile ? theirs : std::string((const char*)mine, SAVE_FILE_SIZE));

    // The next turn is at the file that is there, locked.
    ASSERT_EQ(Take_save_turn(&turn, 400, false), 0);
    EXPECT_FALSE(turn.no_file_yet);
    EXPECT_GE(turn.table, 0);
    End_save_turn(&turn);
  }
}

}  // namespace first_saves_test
}  // namespace qv
