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
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "scores/data_file.h"
#include "scores/hi_score.h"
#include "scores/save_place.h"
#include "support/lock_holder.h"
#include "support/other_games_save.h"

namespace qv {
namespace score_file_test {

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
  struct stat st;
  ASSERT_EQ(stat(temp.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 100) << "killed in the middle of its write";  // made with no permissions: not read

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

}  // namespace score_file_test
}  // namespace qv

namespace qv {
namespace score_file_test {

// A file of `size` bytes, the first ones `bytes`, given its mode last (a
// file with no permissions can be neither written nor cut to size but by
// the super-user).
void Write_mode(const char* name, const Bytes& bytes, mode_t mode, size_t size = 0) {
  Write_file(name, bytes);
  if (size > bytes.size()) {
    ASSERT_EQ(truncate(name, (off_t)size), 0) << name;
  }
  ASSERT_EQ(chmod(name, mode), 0) << name;
}

// The number of a process that has ended: what a killed save's files carry.
pid_t Ended_process() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// Runs `body` in a child, as the user nobody when the test runs as root
// (else as whoever runs it); the child's exit status.
int As_nobody(void (*body)()) {
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A save removes only a killed save's leftover that carries every mark of
// one of ours (hidden name with the process number and ".new", a plain file
// of this user with one link, no permissions, no bigger than a save file),
// and nothing at all in a folder it may not write. Copies a person made,
// whatever their names, stay.
TEST_F(ScoreFile, ASaveRemovesOnlyLeftoversThatAreProvablyItsOwn) {
  const Bytes part(100, 'Q');
  const std::string D = std::to_string(Ended_process()), ALIVE = std::to_string(getppid());
  struct File {
    std::string name;
    mode_t mode;
    size_t size;
    bool removed;
  };
  struct Case {
    const char* what;
    std::vector<File> files;
    bool folder_read_only;
  } cases[] = {
      {"a person's copies named like the DOS temporaries",
       {{"QV1.SAV.backup", 0644, 428, false},
        {"QV1.SAV.241224", 0644, 428, false},
        {"QV1.SAV.keep01", 0444, 428, false},
        {"QV1.SAV.abc123", 0600, 3, false}},
       false},
      {"a killed save's leftover goes, look-alikes stay",
       {{".QV1.SAV." + D + ".new", 0, 100, true},
        {".QV1.SAV." + D + "-a1B2c3.new", 0, 0, true},
        {".QV1.SAV." + D + "-a1B2c3.old", 0, 100, true},
        {".QV1.SAV." + D + "-a1B2c4.new", 0644, 100, false},
        {".QV1.SAV." + D + "-a1B2c5.new", 0, 429, false},
        {".QV1.SAV." + D + "-a1B2c.new", 0, 100, false},
        {".QV1.SAV." + D + "-a1B2c_6.new", 0, 100, false},
        {".QV1.SAV.42x5.new", 0, 100, false},
        {".QV1.SAV..new", 0, 100, false},
        {".QV1.SAV." + D + ".new.keep", 0, 100, false},
        {"QV1.SAV." + D + ".new", 0, 100, false}},
       false},
      {"a killed save's turn file goes, in the making or made, files with bytes stay",
       {{".QV1.SAV." + D + "-a1B2c3.turn", 0200, 0, true},
        {".QV1.SAV." + D + "-a1B2c4.turn", 0, 0, true},
        {".QV1.SAV." + D + "-a1B2c5.turn", 0200, 5, false},
        {".QV1.SAV.turn", 0200, 0, true}},
       false},
      {"a person's file at the turn file's name stays", {{".QV1.SAV.turn", 0600, 100, false}}, false},
      {"a save still writing keeps its file",
       {{".QV1.SAV." + ALIVE + "-a1B2c3.new", 0, 100, false}, {".QV1.SAV." + ALIVE + "-a1B2c3.turn", 0200, 0, false}},
       false},
      {"nothing is removed in a read-only folder", {{".QV1.SAV." + D + ".new", 0, 100, false}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Fill_table(NO_TIME);
    ASSERT_EQ(Save(), 0);
    for (const File& f : c.files)
      Write_mode(f.name.c_str(), Bytes(part.begin(), part.begin() + (long)std::min<size_t>(f.size, 100)), f.mode,
                 f.size);
    if (c.folder_read_only) {
      ASSERT_EQ(chmod(".", 0555), 0);
    }
    EXPECT_EQ(Save(), c.folder_read_only ? 1 : 0);
    ASSERT_EQ(chmod(".", 0755), 0);
    for (const File& f : c.files) EXPECT_EQ(access(f.name.c_str(), F_OK) != 0, f.removed) << f.name;
  }

  // A leftover with a second link is someone's file too.
  SetUp();
  ASSERT_EQ(Save(), 0);
  const std::string linked = ".QV1.SAV." + D + ".new";
  Write_mode(linked.c_str(), part, 0);
  ASSERT_EQ(link(linked.c_str(), "other-name"), 0);
  EXPECT_EQ(Save(), 0);
  EXPECT_EQ(access(linked.c_str(), F_OK), 0);
}

// A save killed after giving its finished file its mode, just before the
// rename, leaves a whole save file under our hidden name. It goes too, but
// only once the process named in it has ended, and only when it holds a save.
TEST_F(ScoreFile, AFinishedLeftoverGoesOnlyOnceItsWriterHasEnded) {
  pid_t child = Ended_process();
  Bytes whole(428, 0);
  std::memcpy(whole.data(), "Q&V\1", 4);
  const Bytes other(428, 'x');
  const std::string dead = ".QV1.SAV." + std::to_string(child) + ".new";
  const std::string dead_other = ".QV1.SAV." + std::to_string(child + 100000) + ".new";
  const std::string alive = ".QV1.SAV." + std::to_string(getppid()) + ".new";
  const std::string mine = ".QV1.SAV." + std::to_string(getpid()) + ".new";
  struct Case {
    const std::string& name;
    const Bytes& bytes;
    bool removed;
  } cases[] = {{dead, whole, true}, {mine, whole, true}, {alive, whole, false}, {dead_other, other, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Fill_table(NO_TIME);
    ASSERT_EQ(Save(), 0);
    Write_mode(c.name.c_str(), c.bytes, 0644);
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(access(c.name.c_str(), F_OK) != 0, c.removed);
  }
}

// In a folder shared by all, another user's save leaves the super-user's
// files alone, even a leftover that looks just like one of its own; the
// table everyone may write stays the super-user's.
TEST_F(ScoreFile, AnotherUsersSaveLeavesTheFilesOfOthersAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the super-user to make files of two users";
  ASSERT_EQ(mkdir("shared", 01777), 0);
  ASSERT_EQ(chmod("shared", 01777), 0);
  ASSERT_EQ(chdir("shared"), 0);
  const std::string leftover = ".QV1.SAV." + std::to_string(Ended_process()) + ".new";
  Write_mode("QV1.SAV.keep01", {'k'}, 0444);
  Write_mode(leftover.c_str(), Bytes(100, 'Q'), 0);
  Write_mode(SAVE_FILE_NAME, Valid_file(NO_TIME), 0666);
  int status = As_nobody([] {
    Fill_table(NO_TIME);
    hi_score[0].best_time[0] = 5;
    _exit(Save() == 0 ? 0 : 1);
  });
  if (status == 90) GTEST_SKIP() << "cannot become the user nobody here";
  EXPECT_EQ(status, 0) << "nobody's save into the shared folder";
  EXPECT_EQ(access("QV1.SAV.keep01", F_OK), 0);
  EXPECT_EQ(access(leftover.c_str(), F_OK), 0);
  struct stat st;
  ASSERT_EQ(stat(SAVE_FILE_NAME, &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  Fill_table(0);
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(hi_score[0].best_time[0], 5);
  for (const char* n : {"QV1.SAV.keep01", leftover.c_str(), SAVE_FILE_NAME}) unlink(n);
  ASSERT_EQ(chdir(".."), 0);
  ASSERT_EQ(rmdir("shared"), 0);
}

// The new file takes the old one's permissions: a private table stays
// private, a shared one stays writable for the others.
TEST_F(ScoreFile, SaveKeepsTheFilesPermissions) {
  const mode_t modes[] = {0600, 0640, 0644, 0660, 0666};
  for (mode_t mode : modes) {
    SCOPED_TRACE(mode);
    SetUp();
    Write_mode(SAVE_FILE_NAME, Valid_file(NO_TIME), mode);
    Fill_table(NO_TIME);
    hi_score[0].best_time[0] = 100;
    for (int16_t (*save)(void) : {Save, Save_ranked}) {
      ASSERT_EQ(save(), 0);
      struct stat st;
      ASSERT_EQ(stat(SAVE_FILE_NAME, &st), 0);
      EXPECT_EQ(st.st_mode & 07777, mode);
    }
  }
}

// A folder set up for a group to share, with a default ACL that lets the
// group write what is made in it: the first save's file is what any
// program makes there, one the group may write, whatever the umask says.
TEST_F(ScoreFile, AFirstSaveTakesTheFoldersDefaultAcl) {
  ASSERT_EQ(mkdir("shared", 0775), 0);
  // user::rwx, group::r-x, group:<ours>:rw-, mask::rwx, other::r-x
  const struct {
    uint16_t tag, perm;
    uint32_t id;
  } entries[] = {{0x01, 7, ~0u}, {0x04, 5, ~0u}, {0x08, 6, (uint32_t)getgid()}, {0x10, 7, ~0u}, {0x20, 5, ~0u}};
  std::string acl("\x02\0\0\0", 4);
  for (const auto& e : entries) {
    const unsigned char le[8] = {(unsigned char)e.tag,        0,
                                 (unsigned char)e.perm,       0,
                                 (unsigned char)e.id,         (unsigned char)(e.id >> 8),
                                 (unsigned char)(e.id >> 16), (unsigned char)(e.id >> 24)};
    acl.append((const char*)le, sizeof le);
  }
  if (setxattr("shared", "system.posix_acl_default", acl.data(), acl.size(), 0) != 0) {
    ASSERT_TRUE(errno == ENOTSUP || errno == EOPNOTSUPP) << std::strerror(errno);
    std::printf("skipped: the file system here keeps no ACL\n");
    ASSERT_EQ(rmdir("shared"), 0);
    return;
  }
  const mode_t mask = umask(022);
  close(open("shared/plain", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  Set_save_folder("shared", "shared");
  Fill_table(NO_TIME);
  EXPECT_EQ(Save(), 0);
  Set_save_folder(".", ".");
  umask(mask);

  auto acl_of = [](const char* name) {
    char value[256];
    ssize_t n = getxattr(name, "system.posix_acl_access", value, sizeof value);
    return n < 0 ? std::string() : std::string(value, (size_t)n);
  };
  struct stat plain, saved;
  ASSERT_EQ(stat("shared/plain", &plain), 0);
  ASSERT_EQ(stat("shared/QV1.SAV", &saved), 0);
  EXPECT_EQ(saved.st_mode & 07777, plain.st_mode & 07777);
  EXPECT_EQ(saved.st_mode & 070, 060u) << "the group may write it";
  EXPECT_NE(acl_of("shared/plain"), "");
  EXPECT_EQ(acl_of("shared/QV1.SAV"), acl_of("shared/plain"));
  for (const char* n : {"shared/plain", "shared/QV1.SAV"}) EXPECT_EQ(unlink(n), 0) << n;
  ASSERT_EQ(rmdir("shared"), 0);
}

// A time in a file whose check value holds, but that no game can have
// finished in, is an empty place: the board never shows -327:08 or 1:99,
// and a negative time never outranks real ones. The places emptied go to
// the foot of their column, the real times keeping their order. Rows 8 and
// 9 travel as they are.
TEST_F(ScoreFile, LoadEmptiesTimesNoGameCanWrite) {
  struct Case {
    int16_t stored;
    bool kept;
  } cases[] = {
      {0, true},     {59, true},    {507, true},     {9859, true},   {9960, true}, {9999 - 1, true},
      {9999, true},  {-1, false},   {-32768, false}, {60, false},    {199, false}, {5960, false},
      {9860, false}, {9899, false}, {10000, false},  {32767, false},
  };
  Bytes file = Valid_file(NO_TIME);
  int32_t sum = 0;
  struct Place {
    int16_t time;
    std::string name;
  };
  std::vector<Place> expected[3], emptied[3];
  int k = 0;
  for (int r = 0; r < RANKED_ROWS; r++)
    for (int j = 0; j < 3; j++, k++) {
      bool known = k < (int)std::size(cases);
      int16_t t = known ? cases[k].stored : NO_TIME;
      Put16(file, 4 + 42 * r + 36 + 2 * j, t);
      std::snprintf((char*)&file[4 + 42 * r + 12 * j], 12, "N%d", k);
      sum += t;
      if (!known || cases[k].kept)
        expected[j].push_back({t, "N" + std::to_string(k)});
      else
        emptied[j].push_back({NO_TIME, ""});
    }
  Put16(file, 4 + 8 * 42 + 36, -5);  // carried rows are not judged
  for (int b = 0; b < 4; b++) file[424 + b] = (unsigned char)((uint32_t)sum >> (8 * b));
  Write_file(SAVE_FILE_NAME, file);

  ASSERT_EQ(Load(), 0);
  for (int j = 0; j < 3; j++) {
    expected[j].insert(expected[j].end(), emptied[j].begin(), emptied[j].end());
    for (int r = 0; r < RANKED_ROWS; r++) {
      SCOPED_TRACE("column " + std::to_string(j) + " row " + std::to_string(r));
      EXPECT_EQ(hi_score[r].best_time[j], expected[j][r].time);
      EXPECT_EQ(hi_score[r].best_name[j], expected[j][r].name);
    }
  }
  EXPECT_EQ(hi_score[8].best_time[0], -5);
}

// With a place emptied at the top, seven real times below it: the next
// time ranked takes the empty place, and all seven stay, whether ranked at
// start-up's table or into the file by a later save.
TEST_F(ScoreFile, AnEmptiedPlaceMakesRoomForTheNextTime) {
  Bytes file = Valid_file(NO_TIME);
  int32_t sum = 16 * NO_TIME - 5;
  Put16(file, 4 + 36, -5);
  std::memcpy(&file[4], "Cheat", 6);
  for (int r = 1; r < RANKED_ROWS; r++) {
    Put16(file, 4 + 42 * r + 36, (int16_t)(100 * r));
    std::snprintf((char*)&file[4 + 42 * r], 12, "P%d", r);
    sum += 100 * r;
  }
  for (int b = 0; b < 4; b++) file[424 + b] = (unsigned char)((uint32_t)sum >> (8 * b));
  const std::vector<int> after{50, 100, 200, 300, 400, 500, 600, 700};
  auto column = [] {
    std::vector<int> t;
    for (int r = 0; r < RANKED_ROWS; r++) t.push_back(hi_score[r].best_time[0]);
    return t;
  };
  for (bool by_save : {false, true}) {
    SCOPED_TRACE(by_save ? "ranked into the file by a save" : "ranked at start-up's table");
    Write_file(SAVE_FILE_NAME, file);
    Fill_table(0);
    ASSERT_EQ(Load(), 0);
    if (by_save) {
      Write_file(SAVE_FILE_NAME, file);  // another game's file, as it is on the disk
      Note_unsaved(0, 50, "New");
      ASSERT_EQ(Save_ranked(), 0);
      Fill_table(0);
      ASSERT_EQ(Load(), 0);
    } else {
      EXPECT_EQ(Rank_into(hi_score, 0, 50, "New"), 0);
    }
    EXPECT_EQ(column(), after);
    EXPECT_STREQ(hi_score[0].best_name[0], "New");
    EXPECT_STREQ(hi_score[7].best_name[0], "P7");
  }
}

// Another game saved since this one read the file: this run's new times are
// ranked into the file as it now is, and the table shown is that one. A
// save that fails keeps them for the next; a broken file leaves the table
// in memory as it stands.
TEST_F(ScoreFile, SaveRankedRanksTheNewTimesIntoTheFileAsItNowIs) {
  auto times = [](int column) {
    std::vector<int> t;
    for (int r = 0; r < RANKED_ROWS; r++) t.push_back(hi_score[r].best_time[column]);
    return t;
  };
  const int E = NO_TIME;
  // This game started on an empty board; the other then saved 2:00 and 4:00.
  Fill_table(NO_TIME);
  Load();
  Bytes other = Valid_file(NO_TIME);
  Put16(other, 4 + 36 + 2, 200);
  Put16(other, 4 + 42 + 36 + 2, 400);
  std::memcpy(&other[4 + 12], "Other", 6);
  int32_t sum = 22 * 9999 + 600;
  std::memcpy(&other[424], &sum, 4);
  Write_file(SAVE_FILE_NAME, other);

  Rank_into(hi_score, 1, 300, "Mine");
  Note_unsaved(1, 300, "Mine");
  ASSERT_EQ(Save_ranked(), 0);
  EXPECT_EQ(times(1), (std::vector<int>{200, 300, 400, E, E, E, E, E}));
  EXPECT_STREQ(hi_score[0].best_name[1], "Other");
  EXPECT_STREQ(hi_score[1].best_name[1], "Mine");
  Fill_table(0);
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(times(1), (std::vector<int>{200, 300, 400, E, E, E, E, E})) << "the file holds both";

  // Refused: kept for the next save, which puts it into the file as it is then.
  ASSERT_EQ(chmod(SAVE_FILE_NAME, 0444), 0);
  Note_unsaved(1, 100, "Later");
  Rank_into(hi_score, 1, 100, "Later");
  EXPECT_EQ(Save_ranked(), 1);
  EXPECT_EQ(times(1), (std::vector<int>{100, 200, 300, 400, E, E, E, E}));
  ASSERT_EQ(chmod(SAVE_FILE_NAME, 0644), 0);
  Note_unsaved(0, 50, "Third");
  ASSERT_EQ(Save_ranked(), 0);
  Fill_table(0);
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(times(1), (std::vector<int>{100, 200, 300, 400, E, E, E, E}));
  EXPECT_EQ(hi_score[0].best_time[0], 50);

  // Saved once, a time is not ranked again by a later save.
  ASSERT_EQ(Save_ranked(), 0);
  Fill_table(0);
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(times(1), (std::vector<int>{100, 200, 300, 400, E, E, E, E}));

  // A broken file: the table in memory, with its new time, is written.
  Bytes broken = Read_file(SAVE_FILE_NAME);
  broken[427] ^= 1;
  Write_file(SAVE_FILE_NAME, broken);
  Note_unsaved(2, 45, "Fourth");
  Rank_into(hi_score, 2, 45, "Fourth");
  ASSERT_EQ(hi_score[0].best_time[2], 45);
  ASSERT_EQ(Save_ranked(), 0);
  ASSERT_EQ(hi_score[0].best_time[2], 45);
  Fill_table(0);
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(times(1), (std::vector<int>{100, 200, 300, 400, E, E, E, E}));
  EXPECT_EQ(hi_score[0].best_time[2], 45);
}

}  // namespace score_file_test
}  // namespace qv

namespace qv {
namespace score_file_test {

// Locks as someone who may only read the folder or the file can take them,
// and as a game stopped in the middle of its save holds its turn.
bool Lock_the_folder() { return flock(open(".", O_RDONLY | O_DIRECTORY), LOCK_EX) == 0; }
bool Read_lock_the_file() {
  struct flock l = {};
  l.l_type = F_RDLCK;
  return fcntl(open(SAVE_FILE_NAME, O_RDONLY), F_SETLK, &l) == 0;
}

bool Read_lock_as_one_open_file() {
  struct flock l = {};
  l.l_type = F_RDLCK;
  return fcntl(open(SAVE_FILE_NAME, O_RDONLY), F_OFD_SETLK, &l) == 0;
}

int64_t Now() { return host::backend().now_ms(); }

using qvtest::Hold_a_saves_turn;
using qvtest::Holder;

class SaveTurns : public ScoreFile {
 protected:
  void SetUp() override {
    ScoreFile::SetUp();
    Turn_wait_ms = 400;  // a game stopped mid-save costs this long here
    Fill_table(NO_TIME);
    ASSERT_EQ(Save(), 0);
  }
  void TearDown() override { Turn_wait_ms = 5000; }
};

// Only a game that may write the file can hold a turn: a lock taken by
// someone who can merely read the folder or the file keeps no save
// waiting, not even through a pause.
TEST_F(SaveTurns, NoReaderCanKeepASaveWaiting) {
  struct Case {
    const char* what;
    bool (*take)();
  } cases[] = {{"the folder locked", Lock_the_folder}, {"the file read-locked", Read_lock_the_file}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Holder reader(c.take);
    ASSERT_TRUE(reader.held());
    hi_score[0].best_time[0] = 101;
    int64_t before = Now();
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(Now(), before) << "the save waited";
    Fill_table(0);
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(hi_score[0].best_time[0], 101);
  }
}

// A reader's read lock keeps no game from its turn: another game in the
// middle of its save (the file read, written a moment later) is waited for,
// so that both times are in the file, whether the reader holds on, lets go
// just after the other game's turn began (and this game then gets the
// file's own lock), or reads beside a turn file a killed save left. Nothing
// is left beside the file.
TEST_F(SaveTurns, AReadersLockCostsNoTime) {
  using Other = qvtest::Other_games_save;
  struct Case {
    const char* what;
    bool (*take)();
    bool lets_go;
    bool turn_file_left;
  } cases[] = {
      {"a read lock of the classic kind, held throughout", Read_lock_the_file, false, false},
      {"an open file description's read lock, held throughout", Read_lock_as_one_open_file, false, false},
      {"the reader lets go once the other game has its turn", Read_lock_the_file, true, false},
      {"a turn file a killed save left", Read_lock_as_one_open_file, false, true},
  };
  Turn_wait_ms = 5000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill_table(NO_TIME);
    ASSERT_EQ(Save(), 0);
    if (c.turn_file_left) Write_mode(".QV1.SAV.turn", {}, 0200);
    Holder reader(c.take);
    ASSERT_TRUE(reader.held());
    Holder other(Other::take_turn_and_read, 300, Other::write_own_time);
    ASSERT_TRUE(other.held());
    if (c.lets_go) reader.release();
    Fill_table(NO_TIME);
    Rank_into(hi_score, 1, 234, "Mine");
    Note_unsaved(1, 234, "Mine");
    EXPECT_EQ(Save_ranked(), 0);
    other.release();
    reader.release();
    Fill_table(0);
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(hi_score[0].best_time[Other::column], Other::time) << "the other game's time";
    EXPECT_EQ(hi_score[0].best_time[1], 234) << "this game's time";
    EXPECT_EQ(Folder_entries(), std::vector<std::string>{SAVE_FILE_NAME}) << "left beside the file";
  }
}

bool Nothing_held() { return true; }

// A game stopped half-way through its save: another waits for its turn
// through the platform's pause (which keeps the window answering), gives
// up, and keeps the time; reading the file meanwhile waits for nothing;
// and the time goes in once the turn is free, as the game ends. The same
// where the stopped game holds the turn file because a reader holds the
// file; the turn file it leaves goes with the next save.
TEST_F(SaveTurns, AStuckSaveCostsAPausedWaitAndTheTimeIsSavedLater) {
  struct Case {
    const char* what;
    bool (*read_lock)();
    bool (*take_turn)();
  } cases[] = {
      {"stopped at the file's own lock", Nothing_held, Hold_a_saves_turn},
      {"stopped at the turn file, a reader holding the file", Read_lock_the_file,
       qvtest::Other_games_save::take_turn_and_read},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill_table(NO_TIME);
    ASSERT_EQ(Save(), 0);
    Holder reader(c.read_lock);
    ASSERT_TRUE(reader.held());
    Holder stuck(c.take_turn);
    ASSERT_TRUE(stuck.held());
    const Bytes before = Read_file(SAVE_FILE_NAME);

    // The other game's file, written while the turn is held: read all the same.
    Bytes other = Valid_file(NO_TIME);
    Put16(other, 4 + 38, 200);
    int32_t sum = 23 * NO_TIME + 200;
    std::memcpy(&other[424], &sum, 4);
    int fd = open(SAVE_FILE_NAME, O_WRONLY);
    ASSERT_EQ(pwrite(fd, other.data(), other.size(), 0), (ssize_t)other.size());
    close(fd);
    int64_t start = Now();
    Reload_scores();
    EXPECT_EQ(Now(), start) << "reading waited for the turn";
    EXPECT_EQ(hi_score[0].best_time[1], 200);

    Rank_into(hi_score, 2, 345, "Kept");
    Note_unsaved(2, 345, "Kept");
    EXPECT_EQ(Save_ranked(), 1);
    EXPECT_GE(Now() - start, 200) << "the wait was no pause of the platform's";
    EXPECT_EQ(Read_file(SAVE_FILE_NAME), other);
    EXPECT_EQ(hi_score[0].best_time[2], 345) << "on the board for the run";

    stuck.release();
    int64_t freed = Now();
    EXPECT_EQ(Save_unsaved_times(false), 0);
    EXPECT_EQ(Now(), freed) << "the next save waited for a turn the stopped game held";
    Fill_table(0);
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(hi_score[0].best_time[2], 345);
    EXPECT_STREQ(hi_score[0].best_name[2], "Kept");
    EXPECT_EQ(hi_score[0].best_time[1], 200);
    EXPECT_NE(before, other);
    EXPECT_EQ(Folder_entries(), std::vector<std::string>{SAVE_FILE_NAME}) << "left beside the file";
  }
}

// A file of someone else's at the name an older save would always have
// used for its new version does not stop the save, and stays as it is.
TEST_F(ScoreFile, AFileAtTheTemporarysNameIsPassedBy) {
  const std::string planted = ".QV1.SAV." + std::to_string(getpid()) + ".new";
  Write_mode(planted.c_str(), {'n', 'o', 't', ' ', 'y', 'o', 'u', 'r', 's'}, 0644);
  Fill_table(NO_TIME);
  hi_score[1].best_time[1] = 59;
  EXPECT_EQ(Save(), 0);
  EXPECT_EQ(Read_file(planted.c_str()), (Bytes{'n', 'o', 't', ' ', 'y', 'o', 'u', 'r', 's'}));
  Fill_table(0);
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(hi_score[1].best_time[1], 59);
}

// A table with a second name (a hard link someone made) is written in
// place, so both names show the new times; a write in place that cannot
// finish (a file-size limit) changes nothing and leaves nothing.
TEST_F(ScoreFile, AFileWithASecondNameIsWrittenInPlace) {
  Fill_table(NO_TIME);
  ASSERT_EQ(Save(), 0);
  ASSERT_EQ(link(SAVE_FILE_NAME, "second-name"), 0);
  hi_score[4].best_time[1] = 444;
  ASSERT_EQ(Save(), 0);
  EXPECT_EQ(Read_file("second-name"), Read_file(SAVE_FILE_NAME));
  struct stat one, two;
  ASSERT_EQ(stat(SAVE_FILE_NAME, &one), 0);
  ASSERT_EQ(stat("second-name", &two), 0);
  EXPECT_EQ(one.st_ino, two.st_ino);
  std::vector<std::string> left = Folder_entries();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"QV1.SAV", "second-name"})) << "the old bytes' copy is gone";

  // A file-size limit of 100 bytes: below the old bytes' copy of a whole
  // table, or (a short, damaged table) below the new bytes written over it.
  const Bytes whole = Valid_file(NO_TIME);
  struct Case {
    const char* what;
    Bytes before;
  } cases[] = {{"the copy cannot be made", Read_file(SAVE_FILE_NAME)},
               {"the new bytes cannot be written", Bytes(whole.begin(), whole.begin() + 50)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write_file(SAVE_FILE_NAME, c.before);  // through both names
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{100, 100};
      setrlimit(RLIMIT_FSIZE, &limit);
      hi_score[5].best_time[1] = 555;
      _exit(Save() == 1 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Read_file(SAVE_FILE_NAME), c.before);
    left = Folder_entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"QV1.SAV", "second-name"}));
  }
}

// A write in place killed half-way (or a crash) leaves the file broken and
// its old bytes beside it: the next start shows them, the next save ranks
// into them, and the save after, the file whole again, clears the copy
// away. A copy whose making was cut short (no permissions yet) is never
// taken for one, and goes at once.
TEST_F(ScoreFile, AWriteInPlaceCutShortCostsNothing) {
  pid_t gone = Ended_process();
  Bytes kept = Valid_file(NO_TIME);
  Put16(kept, 4 + 40, 45);
  std::memcpy(&kept[4 + 24], "Bob", 4);
  int32_t sum = 23 * NO_TIME + 45;
  std::memcpy(&kept[424], &sum, 4);
  Bytes torn = kept;
  Put16(torn, 4 + 42 + 36, 7);  // half of the new table had gone in
  const std::string copy = ".QV1.SAV." + std::to_string(gone) + "-AbC123.old";
  const std::string unfinished = ".QV1.SAV." + std::to_string(gone) + "-zzzzzz.old";
  Write_mode(copy.c_str(), kept, 0644);
  Write_mode(unfinished.c_str(), Valid_file(NO_TIME), 0);
  // The newer of the two, so that only its missing mode keeps it out.
  struct timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 10, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, unfinished.c_str(), later, 0), 0);
  Write_file(SAVE_FILE_NAME, torn);

  Fill_table(0);
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(hi_score[0].best_time[2], 45);
  EXPECT_STREQ(hi_score[0].best_name[2], "Bob");

  Note_unsaved(0, 57, "Me");
  ASSERT_EQ(Save_ranked(), 0);
  EXPECT_EQ(access(unfinished.c_str(), F_OK), -1);
  ASSERT_EQ(Save_ranked(), 0);
  EXPECT_EQ(Folder_entries(), std::vector<std::string>{"QV1.SAV"});
  Fill_table(0);
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(hi_score[0].best_time[2], 45);
  EXPECT_EQ(hi_score[0].best_time[0], 57);
  EXPECT_EQ(hi_score[1].best_time[0], NO_TIME) << "nothing of the torn file";
}

}  // namespace score_file_test
}  // namespace qv

namespace qv {
namespace score_file_test {

// Where the file system keeps no modes (exFAT and FAT show every file
// 0777), a killed save's half-written file cannot carry the no-permissions
// mark: it goes by its name, its owner and its writer's end alone. Where
// modes are kept, such a file (with permissions, not whole) is someone
// else's.
TEST_F(ScoreFile, WhereModesAreNotKeptALeftoverGoesByItsNameAndWriter) {
  const unsigned char head[4] = {'Q', '&', 'V', 1};
  const Data_file kind = {SAVE_FILE_NAME, head, 4, SAVE_FILE_SIZE};
  const std::string dead = ".QV1.SAV." + std::to_string(Ended_process()) + "-x1Y2z3.new";
  const std::string running = ".QV1.SAV." + std::to_string(getppid()) + "-x1Y2z3.new";
  const char* others[] = {"QV1.SAV.backup", ".QV1.SAV.x1Y2z3.new"};
  int dir = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  EXPECT_TRUE(Modes_kept(dir, SAVE_FILE_NAME)) << "this file system keeps modes";
  EXPECT_EQ(Folder_entries(), std::vector<std::string>{}) << "the try leaves nothing";
  for (int modes : {MODES_KEPT, MODES_LOST}) {
    SCOPED_TRACE(modes == MODES_KEPT ? "modes kept" : "modes lost");
    for (const std::string& n : {dead, running, std::string(others[0]), std::string(others[1])})
      Write_mode(n.c_str(), Bytes(100, 'Q'), 0777);
    Remove_leftovers(dir, kind, true, modes);
    EXPECT_EQ(access(dead.c_str(), F_OK) != 0, modes == MODES_LOST);
    EXPECT_EQ(access(running.c_str(), F_OK), 0) << "its writer still runs";
    for (const char* n : others) EXPECT_EQ(access(n, F_OK), 0) << n;
  }
  close(dir);
}

}  // namespace score_file_test
}  // namespace qv

namespace qv {
namespace score_file_test {

// A file kept beside the best times, in a folder of the data folder: made
// private on the first write, replaced whole by the next, written during a
// turn (so it waits for a game stopped in the middle of its save), and the
// leftovers of its own kind's killed writes cleared.
using qvtest::Hold_a_saves_turn;
using qvtest::Holder;

TEST_F(ScoreFile, AFileBesideTheTableIsWrittenAsTheTableIs) {
  const unsigned char head[2] = {'R', '1'};
  const Data_file kind = {"one.rec", head, 2, 64};
  const unsigned char first[] = {'R', '1', 'a'}, second[] = {'R', '1', 'b', 'c'};
  Fill_table(NO_TIME);
  ASSERT_EQ(Save(), 0);
  ASSERT_EQ(Write_data_file("kept", kind, first, 3), 0);
  struct stat st;
  ASSERT_EQ(stat("kept", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(Read_file("kept/one.rec"), Bytes(first, first + 3));

  const std::string leftover = "kept/.one.rec." + std::to_string(Ended_process()) + "-a1B2c3.new";
  Write_mode(leftover.c_str(), {'R'}, 0);
  ASSERT_EQ(Write_data_file("kept", kind, second, 4), 0);
  EXPECT_EQ(Read_file("kept/one.rec"), Bytes(second, second + 4));
  EXPECT_NE(access(leftover.c_str(), F_OK), 0);

  Turn_wait_ms = 300;
  {
    Holder stuck(Hold_a_saves_turn);
    ASSERT_TRUE(stuck.held());
    EXPECT_EQ(Write_data_file("kept", kind, first, 3), 1);
  }
  Turn_wait_ms = 5000;
  EXPECT_EQ(Read_file("kept/one.rec"), Bytes(second, second + 4));
}

}  // namespace score_file_test
}  // namespace qv
