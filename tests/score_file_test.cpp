// The best-times file: its exact bytes, what Load accepts and rejects, and
// that a save which cannot finish never costs the times already on disk,
// nor leaves its half-written file for good.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scores/hi_score.h"

namespace qv {
namespace {

using Bytes = std::vector<unsigned char>;

void Write_file(const char* name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
  ASSERT_TRUE(out.good()) << name;
}

Bytes Read_file(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Folder_entries() {
  std::vector<std::string> names;
  DIR* dir = opendir(".");
  while (dirent* e = readdir(dir))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  closedir(dir);
  return names;
}

// Reads the first `count` table bytes of a file into rows, independently of
// how the game does it: names byte for byte, times as little-endian words.
void Decode_rows(const unsigned char* in, int count, Score_row* rows) {
  for (int i = 0; i < SCORE_ROWS; i++) {
    for (int k = 0; k < 36 && i * 42 + k < count; k++) (&rows[i].best_name[0][0])[k] = (char)in[i * 42 + k];
    for (int j = 0; j < 3; j++) {
      int at = i * 42 + 36 + 2 * j;
      if (at + 1 < count) rows[i].best_time[j] = (int16_t)(in[at] | in[at + 1] << 8);
    }
  }
}

void Put16(Bytes& b, size_t at, int16_t v) {
  b[at] = (unsigned char)((uint16_t)v & 0xFF);
  b[at + 1] = (unsigned char)((uint16_t)v >> 8);
}

// A well-formed file built by hand: empty names, all times `time`, the
// check value computed over rows 0 to 7 here.
Bytes Valid_file(int16_t time = NO_TIME) {
  Bytes b(SAVE_FILE_SIZE, 0);
  b[0] = 'Q', b[1] = '&', b[2] = 'V', b[3] = 1;
  int32_t sum = 0;
  for (int i = 0; i < SCORE_ROWS; i++)
    for (int j = 0; j < 3; j++) {
      Put16(b, 4 + i * 42 + 36 + 2 * j, time);
      if (i < RANKED_ROWS) sum += time;
    }
  for (int k = 0; k < 4; k++) b[424 + k] = (unsigned char)((uint32_t)sum >> (8 * k));
  return b;
}

mode_t Umask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

void Fill_table(int16_t time) {
  std::memset(hi_score, 0, sizeof hi_score);
  for (auto& row : hi_score)
    for (int j = 0; j < 3; j++) row.best_time[j] = time;
}

class ScoreFile : public ::testing::Test {
 protected:
  // Each test starts in an empty scratch folder of its own.
  void SetUp() override {
    for (const std::string& n : Folder_entries())
      if (unlink(n.c_str()) != 0) rmdir(n.c_str());
    ASSERT_TRUE(Folder_entries().empty());
  }
};

TEST_F(ScoreFile, SaveWritesTheExactBytesAndCheckValue) {
  struct Case {
    const char* what;
    void (*fill)();
    unsigned char check[4];
  };
  const Case cases[] = {
      {"all places empty", [] { Fill_table(NO_TIME); }, {0x68, 0xA9, 0x03, 0x00}},
      {"only Dari 8's first place, 5:07",
       [] {
         Fill_table(NO_TIME);
         std::strcpy(hi_score[0].best_name[0], "ALICE");
         hi_score[0].best_time[0] = 507;
       },
       {0x54, 0x84, 0x03, 0x00}},
      // Times are signed, and rows 8 and 9 are outside the sum.
      {"negative times, odd rows 8 and 9",
       [] {
         Fill_table(-1);
         hi_score[8].best_time[0] = 12345;
         hi_score[9].best_time[2] = -32768;
       },
       {0xE8, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fill();
    Save();
    Bytes file = Read_file(SAVE_FILE_NAME);
    ASSERT_EQ(file.size(), 428u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{'Q', '&', 'V', 1}));
    EXPECT_EQ(Bytes(file.begin() + 424, file.end()), Bytes(c.check, c.check + 4));
    for (int i = 0; i < SCORE_ROWS; i++) {
      const unsigned char* row = file.data() + 4 + 42 * i;
      EXPECT_EQ(std::memcmp(row, hi_score[i].best_name, 36), 0) << "names of row " << i;
      for (int j = 0; j < 3; j++) {
        uint16_t t = (uint16_t)hi_score[i].best_time[j];
        EXPECT_EQ(row[36 + 2 * j], t & 0xFF) << "row " << i << " time " << j;
        EXPECT_EQ(row[37 + 2 * j], t >> 8) << "row " << i << " time " << j;
      }
    }
  }
  // The new file gets the mode any new file gets, not a private one.
  struct stat st;
  ASSERT_EQ(stat(SAVE_FILE_NAME, &st), 0);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  EXPECT_EQ(Folder_entries(), std::vector<std::string>{"QV1.SAV"});
}

TEST_F(ScoreFile, SavedTableLoadsBackByteForByte) {
  for (int i = 0; i < SCORE_ROWS; i++)
    for (int j = 0; j < 3; j++) {
      std::memset(hi_score[i].best_name[j], 'a' + i, 12);  // bytes after the NUL travel too
      std::snprintf(hi_score[i].best_name[j], 12, "P%d-%d", i, j);
      // Times a game can finish in; the carried rows 8 and 9 take anything.
      hi_score[i].best_time[j] = (int16_t)(i < RANKED_ROWS ? i * 1000 + j * 20 + 7 : i * 1000 - j * 3000 + 7);
    }
  Score_row saved[SCORE_ROWS];
  std::memcpy(saved, hi_score, sizeof saved);
  Save();
  std::memset(hi_score, 0x77, sizeof hi_score);
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(std::memcmp(hi_score, saved, sizeof saved), 0);
}

TEST_F(ScoreFile, LoadAcceptsOnlyAWholeMatchingFile) {
  enum Table { Untouched, Overwritten };
  struct Case {
    const char* what;
    Bytes file;  // empty with no_file set: no file at all
    bool no_file;
    int16_t result;
    Table table;
  };
  auto valid = [] { return Valid_file(NO_TIME); };
  auto with = [&](auto change) {
    Bytes b = valid();
    change(b);
    return b;
  };
  Bytes garbage(SAVE_FILE_SIZE);
  for (size_t k = 0; k < garbage.size(); k++) garbage[k] = (unsigned char)(k * 37 + 11);
  Bytes no_terminators = with([](Bytes& b) {
    for (int i = 0; i < SCORE_ROWS; i++) std::memset(&b[4 + 42 * i], 'A' + i, 36);
  });
  Bytes long_file = valid();
  long_file.insert(long_file.end(), 1000, 0xEE);

  const Case cases[] = {
      {"no file", {}, true, 1, Untouched},
      {"empty file", {}, false, 1, Untouched},
      {"signature only", {'Q', '&', 'V'}, false, 1, Untouched},
      {"signature and version only", {'Q', '&', 'V', 1}, false, 1, Untouched},
      {"foreign signature", with([](Bytes& b) { b[2] = 'W'; }), false, 1, Untouched},
      {"line feed in the signature", with([](Bytes& b) { b[1] = '\n'; }), false, 1, Untouched},
      {"version 2", with([](Bytes& b) { b[3] = 2; }), false, 1, Untouched},
      {"garbage", garbage, false, 1, Untouched},
      {"one byte short", with([](Bytes& b) { b.pop_back(); }), false, 1, Overwritten},
      {"cut inside the table", with([](Bytes& b) { b.resize(200); }), false, 1, Overwritten},
      {"check value changed", with([](Bytes& b) { b[427] ^= 0x01; }), false, 1, Overwritten},
      {"time low byte changed, row 0", with([](Bytes& b) { b[4 + 36] ^= 0x01; }), false, 1, Overwritten},
      {"time high byte changed, row 7", with([](Bytes& b) { b[4 + 7 * 42 + 41] ^= 0x10; }), false, 1, Overwritten},
      {"name byte changed", with([](Bytes& b) { b[4 + 3 * 42 + 13] = 'Z'; }), false, 0, Overwritten},
      {"row 8 time changed", with([](Bytes& b) { Put16(b, 4 + 8 * 42 + 38, 1); }), false, 0, Overwritten},
      {"row 9 name and time changed", with([](Bytes& b) {
         b[4 + 9 * 42] = 'X';
         Put16(b, 4 + 9 * 42 + 40, -5);
       }),
       false, 0, Overwritten},
      {"names without a terminator", no_terminators, false, 0, Overwritten},
      {"longer than a save file", long_file, false, 0, Overwritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unlink(SAVE_FILE_NAME);
    if (!c.no_file) Write_file(SAVE_FILE_NAME, c.file);

    std::memset(hi_score, 0x5A, sizeof hi_score);
    Score_row expected[SCORE_ROWS];
    std::memcpy(expected, hi_score, sizeof expected);
    if (c.table == Overwritten) {
      int count = std::min<int>((int)c.file.size() - 4, 420);
      Decode_rows(c.file.data() + 4, count, expected);
    }
    EXPECT_EQ(Load(), c.result);
    EXPECT_EQ(std::memcmp(hi_score, expected, sizeof expected), 0);
  }
}

TEST_F(ScoreFile, LoadRefusesWhatIsNotAPlainFile) {
  ASSERT_EQ(mkdir(SAVE_FILE_NAME, 0755), 0);
  EXPECT_EQ(Load(), 1);
  ASSERT_EQ(rmdir(SAVE_FILE_NAME), 0);

  // A pipe with no writer: a blocking open would hang start-up for good.
  ASSERT_EQ(mkfifo(SAVE_FILE_NAME, 0644), 0);
  EXPECT_EQ(Load(), 1);
  unlink(SAVE_FILE_NAME);
}

TEST_F(ScoreFile, SaveThatCannotFinishKeepsTheOldFile) {
  Fill_table(NO_TIME);
  Save();
  const Bytes old = Read_file(SAVE_FILE_NAME);
  ASSERT_EQ(old.size(), 428u);

  hi_score[0].best_time[1] = 123;
  std::strcpy(hi_score[0].best_name[1], "BOB");
  // The disk "fills up" after 100 bytes: only a child can carry that limit.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    if (Save() != 1) _exit(4);                       // the failure is reported
    _exit(hi_score[0].best_time[1] == 123 ? 0 : 3);  // the table in memory keeps its entry
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);

  EXPECT_EQ(Read_file(SAVE_FILE_NAME), old);
  EXPECT_EQ(Folder_entries(), std::vector<std::string>{"QV1.SAV"});  // no half-written file left behind

  // Without the limit the same table does reach the disk.
  EXPECT_EQ(Save(), 0);
  Fill_table(0);
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(hi_score[0].best_time[1], 123);
  EXPECT_STREQ(hi_score[0].best_name[1], "BOB");
}

TEST_F(ScoreFile, SaveWhereNoFileCanBeWrittenIsSkipped) {
  Fill_table(NO_TIME);
  hi_score[2].best_time[0] = 42;

  // A folder in the file's place stays as it is, and nothing else appears.
  ASSERT_EQ(mkdir(SAVE_FILE_NAME, 0755), 0);
  EXPECT_EQ(Save(), 1);
  struct stat st;
  ASSERT_EQ(lstat(SAVE_FILE_NAME, &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(Folder_entries(), std::vector<std::string>{"QV1.SAV"});
  ASSERT_EQ(rmdir(SAVE_FILE_NAME), 0);

  // The working folder has been removed under the game.
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(mkdir("gone", 0755), 0);
  ASSERT_EQ(chdir("gone"), 0);
  ASSERT_EQ(rmdir("../gone"), 0);
  EXPECT_EQ(Save(), 1);
  ASSERT_EQ(chdir(here), 0);
  EXPECT_TRUE(Folder_entries().empty());
  EXPECT_EQ(hi_score[2].best_time[0], 42);
}

// A file or folder made read-only is respected, even by the super-user,
// who could write it: the old table stays, and Save says it did not save.
TEST_F(ScoreFile, SaveLeavesReadOnlyPlacesAlone) {
  struct Case {
    const char* what;
    bool folder;  // else the file itself is read-only
  };
  for (const Case& c : {Case{"read-only file", false}, Case{"read-only folder", true}}) {
    SCOPED_TRACE(c.what);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(mkdir("place", 0755), 0);
    ASSERT_EQ(chdir("place"), 0);
    Fill_table(NO_TIME);
    ASSERT_EQ(Save(), 0);
    const Bytes old = Read_file(SAVE_FILE_NAME);
    if (c.folder)
      ASSERT_EQ(chmod(".", 0555), 0);
    else
      ASSERT_EQ(chmod(SAVE_FILE_NAME, 0444), 0);

    hi_score[3].best_time[2] = 321;
    EXPECT_EQ(Save(), 1);
    EXPECT_EQ(Read_file(SAVE_FILE_NAME), old);
    EXPECT_EQ(Folder_entries(), std::vector<std::string>{"QV1.SAV"});
    EXPECT_EQ(hi_score[3].best_time[2], 321);
    struct stat st;
    ASSERT_EQ(stat(SAVE_FILE_NAME, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.folder ? 0644u & ~Umask() : 0444u);

    // Writable again, the same table is saved.
    ASSERT_EQ(chmod(".", 0755), 0);
    ASSERT_EQ(chmod(SAVE_FILE_NAME, 0644), 0);
    EXPECT_EQ(Save(), 0);
    Fill_table(0);
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(hi_score[3].best_time[2], 321);

    ASSERT_EQ(unlink(SAVE_FILE_NAME), 0);
    ASSERT_EQ(chdir(here), 0);
    ASSERT_EQ(rmdir("place"), 0);
  }
}

// A save killed half-way leaves its temporary file; the next save removes
// it, but never a file of another name, nor one a running save holds.
TEST_F(ScoreFile, ASaveKilledHalfWayIsCleanedUpByTheNext) {
  Fill_table(NO_TIME);
  ASSERT_EQ(Save(), 0);
  const Bytes old = Read_file(SAVE_FILE_NAME);

  hi_score[5].best_time[0] = 737;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Killed by the file size limit in the middle of writing, core left out.
    rlimit no_core{0, 0}, limit{100, 100};
    setrlimit(RLIMIT_CORE, &no_core);
    signal(SIGXFSZ, SIG_DFL);
    setrlimit(RLIMIT_FSIZE, &limit);
    Save();
    _exit(3);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed: " << status;
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(Read_file(SAVE_FILE_NAME), old);
  std::vector<std::string> left = Folder_entries();
  ASSERT_EQ(left.size(), 2u);
  const std::string temp = left[0] == "QV1.SAV" ? left[1] : left[0];
  EXPECT_EQ(temp.rfind(".QV1.SAV.", 0), 0u) << temp;
  EXPECT_EQ(Read_file(temp.c_str()).size(), 100u) << "killed in the middle of its write";

  // Files that only look alike, and one a save still running holds locked.
  Write_file("QV1.SAV.bak", {'o', 'l', 'd'});
  Write_file("QV1.SAV.abc12", {'x'});
  Write_file("QV1.SAV.held01", {'x'});
  int held = open("QV1.SAV.held01", O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  EXPECT_EQ(Save(), 0);
  left = Folder_entries();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"QV1.SAV", "QV1.SAV.abc12", "QV1.SAV.bak", "QV1.SAV.held01"}));
  close(held);
  Fill_table(0);
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(hi_score[5].best_time[0], 737);
}

TEST_F(ScoreFile, LinkPlantedAtTheNameIsReplacedNotWrittenThrough) {
  Write_file("target.txt", {'k', 'e', 'e', 'p'});
  ASSERT_EQ(symlink("target.txt", SAVE_FILE_NAME), 0);
  Fill_table(NO_TIME);
  Save();
  EXPECT_EQ(Read_file("target.txt"), (Bytes{'k', 'e', 'e', 'p'}));
  struct stat st;
  ASSERT_EQ(lstat(SAVE_FILE_NAME, &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(Read_file(SAVE_FILE_NAME), Valid_file(NO_TIME));

  // A dangling link must not create the file it points at.
  unlink(SAVE_FILE_NAME);
  ASSERT_EQ(symlink("made_through_link", SAVE_FILE_NAME), 0);
  Save();
  EXPECT_NE(access("made_through_link", F_OK), 0);
  ASSERT_EQ(lstat(SAVE_FILE_NAME, &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  unlink("target.txt");
}

}  // namespace
}  // namespace qv
