// Ranking a finishing time and the name-entry screen: which place a time
// takes, what the keys make of the name, the file written afterwards (or
// the word that it could not be), and a name kept when the window is closed
// half-way through typing it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "platform/host/event_feed.h"
#include "platform/host/host.h"
#include "platform/kit/draw_state.h"
#include "platform/screen/screen.h"
#include "scores/data_file.h"
#include "scores/hi_score.h"
#include "support/lock_holder.h"
#include "support/page_probe.h"
#include "support/scripted_backend.h"
#include "toolkit/clock.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"

namespace qv {
namespace save_score_test {

// These are the codes of '\r', Esc and '\b', so a string such as "ab\b\r" can stand for the same
// keys.
constexpr int ENTER = 13, ESC = 27, BACKSPACE = 8;
// Plain characters lie below 256, which keeps the two kinds apart: EXT + 75 is sent as an extended
// key with second code 75.
constexpr int EXT = 256;  // added to a second code: an extended key

// Inside the entry box (265,95)-(375,115).
constexpr int BOX_L = 266, BOX_T = 96, BOX_R = 374, BOX_B = 114;

// A missing file gives an empty vector, the same as a file of no bytes; the "nothing is saved"
// check relies on this.
std::vector<unsigned char> file_bytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveScore : public ::testing::Test {
 protected:
  // Must stand before scope, which refers to it: members are built in this order and destroyed in
  // reverse, so the backend outlives its scope.
  qvtest::ScriptedBackend backend;
  qvtest::BackendScope scope{backend};

  // Also called by hand at the start of each case in the table-driven tests, so it has to undo
  // whatever an earlier case left in the table, the file and the list of unsaved times.
  void SetUp() override {
    qvtest::enter_graphics();
    std::remove(SAVE_FILE_NAME);
    // Times whose save failed are kept outside hi_score and ranked into the file by a later save,
    // so without this one case's time could turn up in the next.
    Clear_unsaved();
    // Every place empty; the unused rows 8 and 9 carry something of their own.
    std::memset(hi_score, 0, sizeof hi_score);
    // Rows 8 and 9 get 800 to 802 and 900 to 902, all different, so a shift that ran past the
    // ranked rows would be noticed.
    for (int r = 0; r < SCORE_ROWS; r++)
      for (int p = 0; p < 3; p++) hi_score[r].best_time[p] = r < RANKED_ROWS ? NO_TIME : (int16_t)(100 * r + p);
  }

  // A column's eight times, each with the name "<time>" so that names can be
  // seen to travel with their times.
  static void fill_column(int column, const std::vector<int16_t>& times) {
    // Reads one value for each ranked row, so the list passed in must hold at least eight.
    for (int r = 0; r < RANKED_ROWS; r++) {
      hi_score[r].best_time[column] = times[r];
      std::snprintf(hi_score[r].best_name[column], 12, "%d", times[r]);
    }
  }

  // Keys arrive one every 10 ms once the entry screen is up.
  void script_keys(const std::vector<int>& keys, int64_t start = 50) {
    // Counted from the backend's present time, because the clock runs on between cases. With the
    // default start "Jo\r" arrives 50, 60 and 70 ms from now, after the entry screen has thrown
    // away the keys already waiting.
    int64_t t = backend.now() + start;
    for (int k : keys) {
      if (k >= EXT)
        backend.extended_key(t, k - EXT);
      else
        backend.key(t, k);
      t += 10;
    }
  }

  // The two clock readings become one number, minutes times 100 plus seconds: 4 and 50 give 450.
  // Seconds above 59 are not carried, so 7 and 99 give 799.
  static void finish_at(int16_t min, int16_t sec) {
    Bonus_time_min = min;
    Bonus_time_sec = sec;
  }

  // Draws the text with nothing else around it and returns the rectangle's pixels. Comparing the
  // whole rectangle with the screen also catches stray pixels beside the letters.
  static qvtest::Pixels centred_text(int l, int t, int r, int b, int x, int y, const char* text, int colour) {
    return qvtest::drawn_alone(l, t, r, b, [&] {
      setcolor(colour);
      settextstyle(0, 0, 1);
      settextjustify(1, 1);
      outtextxy(x, y, text);
    });
  }
};

// The puzzle in Game finishes on the clock's reading, as each puzzle calls it.
int16_t save_score() { return Save_score((int16_t)(Game - GAME_DARI8), Finishing_time()); }

std::vector<int> keys_of(const std::string& text) { return {text.begin(), text.end()}; }

// A time goes in before the first larger one, so a tie lands below its equal: 300 against 300,
// 400, 500 takes place 1. The rows from there on move down and the eighth drops out. Place numbers
// here count from 0.
TEST_F(SaveScore, RankingTakesThePlaceAfterEqualTimesOrNone) {
  const int16_t E = NO_TIME;
  struct Case {
    const char* what;
    // Times over 9999 must not rank, even where 16 bits would make them small: 327 and 68 give
    // 32768, which wraps to -32768, and 660 and 36 give 66036, which wraps to 500. 99 and 99 give
    // 9999, the value of an empty place, and so rank nowhere.
    int16_t game, min, sec;
    std::vector<int16_t> before;
    int place;  // -1: does not rank
    std::vector<int16_t> after;
  } cases[] = {
      {"450 between 400 and 500", 1, 4, 50, {300, 400, 500, E, E, E, E, E}, 2, {300, 400, 450, 500, E, E, E, E}},
      {"a tie with the 1st", 2, 3, 0, {300, 400, 500, E, E, E, E, E}, 1, {300, 300, 400, 500, E, E, E, E}},
      {"an empty column", 3, 0, 9, {E, E, E, E, E, E, E, E}, 0, {9, E, E, E, E, E, E, E}},
      {"better than all", 1, 0, 5, {10, 20, 30, 40, 50, 60, 70, 80}, 0, {5, 10, 20, 30, 40, 50, 60, 70}},
      {"just under the 8th",
       2,
       7,
       99,
       {100, 200, 300, 400, 500, 600, 700, 800},
       7,
       {100, 200, 300, 400, 500, 600, 700, 799}},
      {"equal to the 8th",
       3,
       8,
       0,
       {100, 200, 300, 400, 500, 600, 700, 800},
       -1,
       {100, 200, 300, 400, 500, 600, 700, 800}},
      {"99:99 on an empty column", 1, 99, 99, {E, E, E, E, E, E, E, E}, -1, {E, E, E, E, E, E, E, E}},
      {"past 9999 under larger stored times",
       2,
       99,
       200,
       {20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000},
       -1,
       {20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000}},
      {"a reading that wraps in 16 bits", 3, 327, 68, {E, E, E, E, E, E, E, E}, -1, {E, E, E, E, E, E, E, E}},
      {"minutes far past 99", 1, 400, 0, {E, E, E, E, E, E, E, E}, -1, {E, E, E, E, E, E, E, E}},
      {"a reading that wraps to 500 in 16 bits", 2, 660, 36, {E, E, E, E, E, E, E, E}, -1, {E, E, E, E, E, E, E, E}},
      {"Game 0", 0, 1, 0, {E, E, E, E, E, E, E, E}, -1, {E, E, E, E, E, E, E, E}},
      {"Game 4", 4, 1, 0, {E, E, E, E, E, E, E, E}, -1, {E, E, E, E, E, E, E, E}},
  };
  // The screen is compared pixel by pixel, so these texts must match the drawn ones letter for
  // letter.
  static const char* const labels[] = {"1st Place", "2cd Place", "3rd Place", "4th Place",
                                       "5th Place", "6th Place", "7th Place", "8th Place"};
  static const char* const puzzles[] = {"Dari 8", "Dizu 9", "Vuzo 10"};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Games 1 to 3 use columns 0 to 2. Game 0 and Game 4 have no column, so column 0 is filled for
    // them to have something to compare, and the loop further down watches the other two.
    int column = c.game >= 1 && c.game <= 3 ? c.game - 1 : 0;
    fill_column(column, c.before);
    // Copied after the column is filled, so it holds the exact state save_score starts from.
    Score_row before[SCORE_ROWS];
    std::memcpy(before, hi_score, sizeof before);
    Game = c.game;
    finish_at(c.min, c.sec);
    // A time that does not rank gets no keys, as it must return without asking for a name.
    if (c.place >= 0) script_keys(keys_of("Ann\r"));
    const qvtest::OnShow shown = qvtest::on_show();

    EXPECT_EQ(save_score(), c.place < 0 ? SCORE_NOT_RANKED : SCORE_RANKED);

    for (int r = 0; r < RANKED_ROWS; r++) {
      EXPECT_EQ(hi_score[r].best_time[column], c.after[r]) << "row " << r;
      // Each old name spells its own time, so this shows that names moved along with times. In the
      // tie case row 0 still reads "300" while row 1, with the same time, reads "Ann".
      std::string name = r == c.place ? "Ann" : std::to_string(c.after[r]);
      EXPECT_EQ(std::string(hi_score[r].best_name[column]), name) << "row " << r;
    }
    // The other columns and the unused rows are never touched.
    for (int r = 0; r < SCORE_ROWS; r++)
      for (int p = 0; p < 3; p++) {
        // The ranked places of the played column were checked above; the rest must equal the copy
        // byte for byte.
        if (p == column && r < RANKED_ROWS) continue;
        EXPECT_EQ(hi_score[r].best_time[p], before[r].best_time[p]) << "row " << r << " column " << p;
        EXPECT_EQ(std::memcmp(hi_score[r].best_name[p], before[r].best_name[p], 12), 0);
      }

    if (c.place < 0) {
      EXPECT_TRUE(qvtest::on_show() == shown) << "nothing is drawn";
      EXPECT_TRUE(file_bytes(SAVE_FILE_NAME).empty()) << "nothing is saved";
      continue;
    }
    // The entry screen names the puzzle and the place.
    EXPECT_EQ(qvtest::region(240, 138, 400, 152), centred_text(240, 138, 400, 152, 320, 145, labels[c.place], 15));
    EXPECT_EQ(qvtest::region(240, 123, 400, 137), centred_text(240, 123, 400, 137, 320, 130, puzzles[column], 15));
  }
}

TEST_F(SaveScore, EntryScreenHasItsPromptAndBox) {
  Game = 2;
  finish_at(1, 2);
  script_keys({ENTER});
  save_score();
  // Left for the caller: colour 13, centred text, the 8x8 font at size 1.
  EXPECT_EQ(kit::color, 13);
  EXPECT_EQ(kit::text_hjust, 1);
  EXPECT_EQ(kit::text_vjust, 1);
  EXPECT_EQ(kit::text_font, 0);
  EXPECT_EQ(kit::text_size, 1);

  // Given as x, y: two opposite corners, then the middle of the left, right, top and bottom sides.
  // The pixel array is indexed the other way round, row first.
  const int probes[][2] = {{265, 95}, {375, 115}, {265, 105}, {375, 105}, {320, 95}, {320, 115}};
  for (auto& p : probes) EXPECT_EQ(screen::pixels[p[1]][p[0]], 15) << "(" << p[0] << "," << p[1] << ")";
  EXPECT_EQ(screen::pixels[105][264], 0);
  EXPECT_EQ(screen::pixels[116][320], 0);
  EXPECT_EQ(qvtest::region(200, 72, 440, 88), centred_text(200, 72, 440, 88, 320, 80, "Please enter your name:", 15));
}

// Characters from space to 'z' are added to the name; Enter and Esc end it; other keys take the
// last character off, or do nothing when there is none. So "abcde" followed by the four keys {|}~
// leaves "a", and f makes it "af". The first two cases have no Enter, so they finish just because
// a full name of ten ends the entry by itself.
TEST_F(SaveScore, KeysMakeTheName) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    const char* name;
  } cases[] = {
      {"eleven characters keep ten", keys_of("ABCDEFGHIJK"), "ABCDEFGHIJ"},
      {"a full entry ignores even Backspace", keys_of("ABCDEFGHIJ\b"), "ABCDEFGHIJ"},
      {"three letters, Backspace, a fourth", keys_of("abc\bd\r"), "abd"},
      {"one letter, Backspace, another", keys_of("a\bb\r"), "b"},
      {"Backspace with nothing typed", keys_of("\b\bxy\r"), "xy"},
      {"{|}~ step back", keys_of("abcde{|}~f\r"), "af"},
      {"an extended key steps back", {'a', 'b', EXT + 75, ENTER}, "a"},
      {"Esc ends the entry like Enter", {'J', 'o', ESC}, "Jo"},
      {"Enter at once", {ENTER}, ""},
      {"space, digits and z are kept", keys_of("a 9z\r"), "a 9z"},
      {"control keys step back", {'a', 'b', 'c', 1, 9, ENTER}, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Game = 1;
    finish_at(2, 0);
    script_keys(c.keys);
    save_score();
    EXPECT_STREQ(hi_score[0].best_name[0], c.name);
    EXPECT_EQ(hi_score[0].best_time[0], 200);

    // The box shows the name's characters 9 pixels apart, erased ones gone.
    qvtest::Pixels expected = qvtest::drawn_alone(BOX_L, BOX_T, BOX_R, BOX_B, [&] {
      setcolor(13);
      settextstyle(0, 0, 1);
      settextjustify(1, 1);
      // Drawn one character at a time because the entry sets them 9 pixels apart while the font is
      // 8 wide; a single string would not line up. The tenth character is centred at x = 361,
      // still inside the box.
      for (int e = 0; c.name[e]; e++) {
        char one[2] = {c.name[e], '\0'};
        outtextxy(280 + 9 * e, 105, one);
      }
    });
    EXPECT_EQ(qvtest::region(BOX_L, BOX_T, BOX_R, BOX_B), expected);
    // A full name leaves its eleventh key unread; dropped here, it cannot end up in the next
    // case's name.
    host::clear_keys();
  }
}

TEST_F(SaveScore, KeysWaitingBeforeOrLeftAfterTheEntryAreDiscarded) {
  // These three wait before the entry starts. If they were read, x and y would begin the name and
  // the extended key would take the y off again, giving "xab".
  host::push_key('x');
  host::push_key('y');
  host::push_extended_key(72);
  Game = 3;
  finish_at(0, 30);
  backend.type(backend.now() + 50, "ab\rzz");  // all waiting at once
  save_score();
  EXPECT_STREQ(hi_score[0].best_name[2], "ab");
  EXPECT_FALSE(host::key_waiting());
}

// A row takes 42 bytes: three names of 12, then three times of 2, low byte first. Column 1
// therefore has its name at byte 12 and its time at byte 38 of the row, and row 2 starts at 4 + 84
// = 88 in the file.
TEST_F(SaveScore, TheFileHoldsTheNewPlace) {
  fill_column(1, {300, 400, 500, NO_TIME, NO_TIME, NO_TIME, NO_TIME, NO_TIME});
  Game = 2;
  finish_at(4, 50);
  script_keys(keys_of("Jo\r"));
  save_score();

  std::vector<unsigned char> bytes = file_bytes(SAVE_FILE_NAME);
  ASSERT_EQ(bytes.size(), (size_t)SAVE_FILE_SIZE);
  // The length 4 is given so that all four header bytes are compared: the three-letter signature
  // and the version, 1.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("Q&V\x01", 4));
  // Compares the table in memory directly with the file, which works because the rows have no
  // padding and the machine stores low bytes first.
  EXPECT_EQ(std::memcmp(bytes.data() + 4, hi_score, sizeof hi_score), 0);
  const unsigned char* row2 = bytes.data() + 4 + 2 * 42;
  // Three bytes are compared, so the NUL that ends the name must have been written too.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(row2 + 12), 3), std::string("Jo\0", 3));
  EXPECT_EQ(row2[38] | row2[39] << 8, 450);
  const unsigned char* row3 = bytes.data() + 4 + 3 * 42;
  EXPECT_STREQ(reinterpret_cast<const char*>(row3 + 12), "500");
  EXPECT_EQ(row3[38] | row3[39] << 8, 500);
  // Needs 32 bits: 300 + 400 + 450 + 500 plus 20 empty places of 9999 make 201630. Rows 8 and 9
  // are left out of the sum although the file carries them.
  int32_t sum = 0;
  for (int r = 0; r < RANKED_ROWS; r++)
    for (int p = 0; p < 3; p++) sum += hi_score[r].best_time[p];
  int32_t stored;
  // Copied rather than read through a pointer, since the bytes in the vector need not be aligned
  // for an int32_t. The check value follows the ten rows: 4 + 420 = 424.
  std::memcpy(&stored, bytes.data() + 424, 4);
  EXPECT_EQ(stored, sum);
}

// A time the file cannot take (QV1.SAV made read-only here; the other
// causes are the file's own tests) is told on the entry screen, which waits
// for a click and its release or a key (left unread); the table keeps the
// time for the rest of the run. A saved time goes on at once.
TEST_F(SaveScore, ATimeThatCannotBeSavedIsToldAndKeptForTheRun) {
  struct Case {
    const char* what;
    bool read_only;
    bool by_key;
  } cases[] = {
      {"saved", false, false},
      {"not saved, a click goes on", true, false},
      {"not saved, a key goes on", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Puts a file on the disk first, so that there is one to make read-only and an old table to
    // compare with afterwards.
    ASSERT_EQ(Save(), 0);
    const std::vector<unsigned char> old = file_bytes(SAVE_FILE_NAME);
    if (c.read_only) {
      ASSERT_EQ(chmod(SAVE_FILE_NAME, 0444), 0);
    }

    Game = 1;
    finish_at(3, 30);
    script_keys(keys_of("Jo\r"));
    // The last key of the name comes 70 ms from now, so for most of a second nothing happens and a
    // screen that waits can be told from one that goes on at once.
    const int64_t go_on = backend.now() + 1000;
    if (c.by_key) {
      backend.key(go_on, 'q');
    } else {
      // This point is well above the CLICK TO CONTINUE box, so the test also shows that the click
      // need not hit it.
      backend.press(go_on, 320, 175);
      backend.release(go_on + 300);
    }
    if (!c.read_only) backend.set_overrun(2000);  // the click is never waited for
    EXPECT_EQ(save_score(), c.read_only ? SCORE_RANKED_NOT_SAVED : SCORE_RANKED);

    EXPECT_EQ(hi_score[0].best_time[0], 330);
    EXPECT_STREQ(hi_score[0].best_name[0], "Jo");
    EXPECT_EQ(kit::color, 13);
    const qvtest::Pixels told = centred_text(150, 192, 490, 208, 320, 200, "Your time could not be saved.", 15);
    const qvtest::Pixels go_on_text = centred_text(241, 291, 399, 309, 320, 300, "CLICK TO CONTINUE", 15);
    if (c.read_only) {
      EXPECT_EQ(file_bytes(SAVE_FILE_NAME), old) << "the old table stays";
      EXPECT_EQ(qvtest::region(150, 192, 490, 208), told);
      EXPECT_EQ(qvtest::region(241, 291, 399, 309), go_on_text);
      // The top side of the box runs from x = 240 to 400 with both ends counted, which is 161
      // pixels.
      EXPECT_EQ(qvtest::count_colour(240, 290, 400, 290, 15), 161) << "the box round it";
      EXPECT_GE(backend.now(), c.by_key ? go_on : go_on + 300) << "waits for the key, or the click's release";
      EXPECT_EQ(host::key_waiting(), c.by_key);
      ASSERT_EQ(chmod(SAVE_FILE_NAME, 0644), 0);
    } else {
      EXPECT_NE(file_bytes(SAVE_FILE_NAME), old);
      EXPECT_EQ(qvtest::count_colour(0, 160, 639, 349, 15), 0) << "nothing below the entry";
      // The click was due at go_on, so returning earlier shows that it was not waited for.
      EXPECT_LT(backend.now(), go_on);
    }
    host::clear_keys();
    // In the saved case the press and release are still to come, 1000 and 1300 ms after the script
    // was set; going on 2000 ms uses them up before the next case begins.
    backend.advance(2000);  // lets whatever is left of the script go by
  }
}

TEST_F(SaveScore, ClosingTheWindowDuringTheEntryKeepsTheNameTypedSoFar) {
  fill_column(0, {300, 400, 500, NO_TIME, NO_TIME, NO_TIME, NO_TIME, NO_TIME});
  // The block runs in a child process, so its table and clock are lost to this one and the file is
  // all that can be checked afterwards. The five keys arrive by 90 ms and the window closes at 200
  // ms with no Enter sent. Exit code 0 can then come just from the close, as running on would give
  // 3.
  EXPECT_EXIT(
      {
        Game = 1;
        finish_at(3, 30);
        script_keys(keys_of("Anna\b"));
        backend.close(backend.now() + 200);
        save_score();
        std::exit(3);  // not reached: the close ends the program
      },
      ::testing::ExitedWithCode(0), "");

  std::vector<unsigned char> bytes = file_bytes(SAVE_FILE_NAME);
  ASSERT_EQ(bytes.size(), (size_t)SAVE_FILE_SIZE) << "the file is written before the program ends";
  // Row 1, because 330 ranks below the 300 already there. This is column 0, so the name starts the
  // row and the time is at byte 36.
  const unsigned char* row1 = bytes.data() + 4 + 1 * 42;
  EXPECT_STREQ(reinterpret_cast<const char*>(row1), "Ann");
  EXPECT_EQ(row1[36] | row1[37] << 8, 330);
  // The old second place, 400, must have moved down one row with its name, as after an entry ended
  // normally.
  const unsigned char* row2 = bytes.data() + 4 + 2 * 42;
  EXPECT_STREQ(reinterpret_cast<const char*>(row2), "400");
  EXPECT_EQ(row2[36] | row2[37] << 8, 400);
}

// Closed while the save waits for another game's (one stopped in the
// middle of its own): the program ends at once, and the time with the name
// goes in as soon as that game lets go.
TEST_F(SaveScore, AClosedWindowWhileTheSaveWaitsStillKeepsTheTime) {
  ASSERT_EQ(Save(), 0);
  EXPECT_EXIT(
      {
        Turn_wait_closing_ms = 5000;  // ample for a loaded machine: the other game lets go at once
        qvtest::Holder stuck(qvtest::Hold_a_saves_turn, 600);
        if (!stuck.held()) std::exit(4);
        Game = 2;
        finish_at(1, 5);
        script_keys(keys_of("Jo\r"));
        backend.close(backend.now() + 300);
        save_score();
        std::exit(3);  // not reached: the close ends the program
      },
      ::testing::ExitedWithCode(0), "");
  std::vector<unsigned char> bytes = file_bytes(SAVE_FILE_NAME);
  ASSERT_EQ(bytes.size(), (size_t)SAVE_FILE_SIZE);
  const unsigned char* row0 = bytes.data() + 4;
  EXPECT_STREQ(reinterpret_cast<const char*>(row0 + 12), "Jo");
  EXPECT_EQ(row0[38] | row0[39] << 8, 105);
}

// Waits as the window and the page do: its keys come through the input
// feed, and a read the feed finds nothing new for sleeps until more input
// comes or the seconds move on.
class WaitingBackend : public qvtest::ScriptedBackend {
 public:
  void type_batch(int64_t ms, const std::string& text) {
    at(ms, [this, text] {
      for (char ch : text) feed_.push({host::Event::Kind::Key, (unsigned char)ch});
      batches_++;
    });
  }

  void input_read(host::Read what) override {
    ScriptedBackend::input_read(what);
    feed_.take(now(), what);
    if (feed_.nothing_new(what, now(), now() / 1000)) {
      int64_t second = now() / 1000;
      uint64_t batches = batches_;
      while (now() / 1000 == second && batches_ == batches) advance(1);
      feed_.take(now(), what);
    }
    feed_.read_done(what, now() / 1000);
  }

 private:
  host::EventFeed feed_{host::Source::Device};
  uint64_t batches_ = 0;
};

// A phone's keyboard commits a picked word or a paste at once, and a
// window's keys can come faster than the game reads them: the entry ends,
// and the game goes on to the menu, as soon as the keys are read, never a
// second later for each key left over; nor does the Enter that comes after
// the name wait a second for the menu. The keys arrive 50 ms into a second, where a wait for the
// next second costs the most.
TEST_F(SaveScore, KeysReadAsFastAsTheyComeWhateverTheirNumber) {
  struct Case {
    const char* what;
    std::vector<std::pair<int64_t, std::string>> batches;  // ms after the first, keys
    const char* name;
  } cases[] = {
      {"a word of 17 letters at once", {{0, "Bartholomewsonian"}}, "Bartholome"},
      {"the same with Enter after it", {{0, "Bartholomewsonian\r"}}, "Bartholome"},
      {"a short name and Enter at once", {{0, "Ada\r"}}, "Ada"},
      {"a short name, Enter a moment later", {{0, "Ada"}, {300, "\r"}}, "Ada"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    WaitingBackend waiting;
    qvtest::BackendScope inner{waiting};
    Game = 2;
    finish_at(1, 0);
    waiting.advance(1000 - waiting.now() % 1000);
    int64_t start = waiting.now() + 50, last = start;
    for (const auto& [ms, keys] : c.batches) {
      last = start + ms;
      waiting.type_batch(last, keys);
    }
    save_score();
    // The menu, back, looks for keys left from the puzzle before it draws.
    while (kbhit()) getkey();
    EXPECT_STREQ(hi_score[0].best_name[1], c.name);
    EXPECT_LT(waiting.now() - last, 100) << "virtual ms from the last keys to the menu's look for keys";
  }
}

}  // namespace save_score_test
}  // namespace qv
