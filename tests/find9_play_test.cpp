// Dizu 9 played through its loop on a scripted mouse and keyboard: the
// screen it draws, clicks that mark and unmark (or do nothing), the check
// with its message and penalty, giving up, and ranking a solved board.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "find9/find9.h"
#include "find9/find9_dump.h"
#include "platform/host/host.h"
#include "platform/screen/screen.h"
#include "scores/hi_score.h"
#include "support/best_times.h"
#include "support/dump_fields.h"
#include "support/page_probe.h"
#include "support/scripted_backend.h"
#include "toolkit/buttons.h"
#include "toolkit/clock.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"
#include "toolkit/screenstore.h"

namespace qv {
namespace find9_play_test {

using Marks = std::array<std::array<int, 16>, 11>;  // [row][column]

// Plays Dizu 9 inside the test process by queuing mouse, keyboard and callback events at chosen
// virtual times, then calling Play_nine, which runs through them and returns when the game ends.
// Callbacks copy screen regions, the clock or a dump in mid-play, and the copies are compared
// afterwards with pictures drawn by the same graphics calls. A script must be queued before
// Play_nine and must lead the game to its end. The fixture learns the board's targets from a seed
// and then seeds again, so the game makes that same board.
constexpr int CHECK_X = 500, CHECK_Y = 335, QUIT_X = 590, QUIT_Y = 335;
constexpr int16_t WHITE_FILL = 15, CYAN_FILL = 11;

// Reads the marks off the screen from one pixel a square, 4 right and 2 down of its top left
// corner, clear of outline and digit: square (3, 2) is read at (174, 76). Anything but white
// counts as marked, so the result means something only while the board is showing.
Marks marks_shown() {
  Marks m{};
  for (int r = 0; r < 11; r++)
    for (int c = 0; c < 16; c++) m[r][c] = screen::pixels[32 + 22 * r][84 + 30 * c] != 15;
  return m;
}

// (230,285)-(410,315) with only the white message at (320,300), and its box.
qvtest::Pixels message_alone(const char* text, bool boxed) {
  // The box belongs to the messages that wait for a click; the plain form is what a check that
  // ends the game leaves behind.
  return qvtest::drawn_alone(230, 285, 410, 315, [&] {
    setcolor(15);
    settextjustify(1, 1);
    outtextxy(320, 300, text);
    if (boxed) rectangle(240, 290, 400, 310);
  });
}

// A point of the square's fill away from its digit and outline.
int fill_x(int c) { return 86 + 30 * c; }
// Both offsets count from the square's corner, 6 right and 4 down, so square (3, 2) is clicked at
// (176, 78).
int fill_y(int r) { return 34 + 22 * r; }

// Holds the scripted backend and the answer to the seeded board. Some tests call SetUp again
// inside a loop to get a fresh board and score table; the backend's time runs on across those
// rounds, so they schedule from backend.now() and not from zero.
class PlayNine : public ::testing::Test {
 protected:
  qvtest::ScriptedBackend backend;
  // Declared after backend, so it is constructed later and destroyed earlier than the object it
  // refers to.
  qvtest::BackendScope scope{backend};
  // Row first, to compare directly with marks_shown, while target_list holds (column, row) pairs
  // in the order click_square takes them.
  Marks targets{};
  int target_count = 0;
  std::vector<std::pair<int, int>> target_list;

  void SetUp() override {
    qvtest::enter_graphics();
    Button_data();
    // Static, because the global Screenstore keeps pointing at it after this fixture object is
    // gone.
    static unsigned char store[SCREENSTORE_SIZE];  // start-up's block for the instruction pages
    Screenstore = store;
    qvtest::empty_best_times();
    use_seed(41);
  }

  // Learns the board the seed gives, then seeds again so Play_nine makes it.
  void use_seed(unsigned seed) {
    srand(seed);
    Make_nine();
    targets = {};
    // SetUp can run more than once in a test. Targets left from the last round would be clicked
    // again, and a second click takes the mark off.
    target_list.clear();
    for (int16_t c = 0; c < 16; c++)
      for (int16_t r = 0; r < 11; r++)
        if (Target_square(c, r)) {
          targets[r][c] = 1;
          target_list.push_back({c, r});
        }
    target_count = (int)target_list.size();
    // Make_nine has used up draws, so without this Play_nine would go on from there and make a
    // different board. Nothing may call rand between here and Play_nine.
    srand(seed);
  }

  void click_square(int64_t ms, int c, int r) { backend.click(ms, fill_x(c), fill_y(r)); }

  // Clicks every target from ms on; returns when the next click may come.
  int64_t mark_targets(int64_t ms) {
    // Clicks are 100 ms apart: from 200 with three targets they fall at 200, 300 and 400, and 500
    // is returned.
    for (auto [c, r] : target_list) {
      click_square(ms, c, r);
      ms += 100;
    }
    return ms;
  }

  // Gives up at ms and clicks the solution away a second later.
  void end_game(int64_t ms) {
    // Quit leaves the solution up until a key or click, so a second click is needed for Play_nine
    // to return. The point (10, 10) lies outside the board and the buttons.
    backend.click(ms, QUIT_X, QUIT_Y);
    backend.click(ms + 1000, 10, 10);
  }
};

TEST_F(PlayNine, TheFreshScreenShowsEveryNumberUnmarkedWithTitleClockAndButtons) {
  qvtest::Pixels page;
  int16_t game = -1;
  // Taken at 100 ms, before the first click, because giving up later replaces the marks on the
  // page.
  backend.at(100, [&] {
    page = qvtest::whole_page();
    game = Game;
  });
  end_game(200);
  Play_nine();
  // Puts the fresh page back on the screen, so the probes below read it and not the solution left
  // by end_game.
  std::memcpy(screen::pixels, page.data(), page.size());

  EXPECT_EQ(game, GAME_DIZU9);
  EXPECT_EQ(marks_shown(), Marks{});
  for (int c = 0; c < 16; c++)
    for (int r = 0; r < 11; r++) {
      // Squares repeat every 30 by 22 pixels and share their outlines: the right edge of column 0,
      // x 110, is the left edge of column 1. The interior is therefore 29 by 21.
      int x = 80 + 30 * c, y = 30 + 22 * r;
      // White inside, outlined in colour 1, the digit in colour 8.
      EXPECT_EQ(screen::pixels[y][x], 1) << c << "," << r;
      EXPECT_EQ(screen::pixels[y + 22][x + 30], 1);
      EXPECT_EQ(screen::pixels[y + 11][x], 1);
      char digit[2] = {(char)('0' + FIND9[c][r]), 0};
      ASSERT_TRUE(FIND9[c][r] >= 1 && FIND9[c][r] <= 9);
      qvtest::Pixels alone = qvtest::drawn_alone(x + 1, y + 1, x + 29, y + 21, [&] {
        for (int py = y + 1; py <= y + 21; py++) std::memset(&screen::pixels[py][x + 1], 15, 29);
        setcolor(8);
        settextjustify(1, 1);
        outtextxy(x + 15, y + 12, digit);
      });
      EXPECT_EQ(qvtest::region(x + 1, y + 1, x + 29, y + 21), alone) << "square " << c << "," << r;
    }
  // Nothing of the board outside x 80..560, y 30..272.
  EXPECT_EQ(qvtest::count_colour(0, 0, 639, 29, 0), 640 * 30);
  // The last outline is at y 30 + 11 x 22 = 272, so rows 273 to 290 are 18 blank rows; likewise
  // the board ends at x 80 + 16 x 30 = 560.
  EXPECT_EQ(qvtest::count_colour(0, 273, 639, 290, 0), 640 * 18);
  EXPECT_EQ(qvtest::count_colour(0, 30, 79, 272, 0), 80 * 243);
  EXPECT_EQ(qvtest::count_colour(561, 30, 639, 272, 0), 79 * 243);

  qvtest::Pixels title = qvtest::drawn_alone(100, 295, 180, 315, [] {
    setcolor(7);
    settextjustify(1, 1);
    outtextxy(140, 305, "Dizu 9");
  });
  EXPECT_EQ(qvtest::region(100, 295, 180, 315), title);
  EXPECT_EQ(screen::pixels[318][80], 7) << "clock box";
  EXPECT_EQ(screen::pixels[342][200], 7);
  for (int16_t number : {BTN_HELP, BTN_CHECK, BTN_QUIT}) {
    int l = Button[number][0], t = Button[number][1], r = Button[number][2], b = Button[number][3];
    qvtest::Pixels button = qvtest::drawn_alone(l, t, r, b, [&] { Make_Button(number); });
    EXPECT_EQ(qvtest::region(l, t, r, b), button) << "button " << number;
  }
  EXPECT_EQ(qvtest::count_colour(270, 320, 365, 349, 0), 96 * 30) << "no Clear button";
}

TEST_F(PlayNine, ClicksMarkAndUnmarkTheSquareUnderThePointer) {
  // A pixel of the digit of square (3, 2), found on a board drawn the same way.
  Make_nine();
  Draw_nine();
  // The board searched for a digit pixel must be the one Play_nine makes, so the sequence is wound
  // back to SetUp's seed.
  srand(41);
  int dx = -1, dy = -1;
  // Square (3, 2) has its corner at (170, 74), so this scans its interior. Both loops stop once dx
  // is set, which gives the leftmost pixel of the digit's top row.
  for (int y = 75; y < 96 && dx < 0; y++)
    for (int x = 171; x < 200 && dx < 0; x++)
      if (screen::pixels[y][x] == 8) dx = x, dy = y;
  ASSERT_GT(dx, 0);
  ASSERT_EQ(screen::pixels[dy][dx + 1], 8) << "a stroke: the click has to walk across it to the fill";

  // The steps run in one game, so each list is the whole state after all clicks so far. The
  // outline at x 170 shows why the order matters: it clears square 3 when that is marked, but
  // later, with only square 2 marked, the same click changes nothing.
  struct Step {
    const char* what;
    int x, y;
    std::vector<std::pair<int, int>> marked;  // afterwards
  } steps[] = {
      {"on the digit", dx, dy, {{3, 2}}},
      {"on the digit again", dx, dy, {}},
      {"fill", fill_x(3), fill_y(2), {{3, 2}}},
      {"outline between columns 2 and 3 unmarks 3", 170, 75, {}},
      {"fill of column 2", fill_x(2), fill_y(2), {{2, 2}}},
      {"the same outline leaves 2 alone", 170, 75, {{2, 2}}},
      {"outline between rows 2 and 3", 215, 96, {{2, 2}}},
      {"outer left outline", 80, 41, {{2, 2}}},
      {"bottom-right square's corner", 559, 271, {{2, 2}, {15, 10}}},
      {"right edge", 560, 100, {{2, 2}, {15, 10}}},
      {"bottom edge", 300, 272, {{2, 2}, {15, 10}}},
      {"left of the board", 79, 100, {{2, 2}, {15, 10}}},
      {"above the board", 300, 29, {{2, 2}, {15, 10}}},
      {"between the buttons", 455, 335, {{2, 2}, {15, 10}}},
      {"on the title", 140, 305, {{2, 2}, {15, 10}}},
  };
  std::vector<Marks> seen;
  std::vector<qvtest::Pixels> boards;
  int64_t t = 200;
  for (const Step& s : steps) {
    backend.click(t, s.x, s.y);
    // Looks 300 ms after the click and 100 ms before the next one, so entry i of seen and boards
    // belongs to step i.
    backend.at(t + 300, [&] {
      seen.push_back(marks_shown());
      boards.push_back(qvtest::region(80, 30, 560, 272));
    });
    t += 400;
  }
  end_game(t);
  Play_nine();

  ASSERT_EQ(seen.size(), std::size(steps));
  for (size_t i = 0; i < std::size(steps); i++) {
    Marks want{};
    for (auto [c, r] : steps[i].marked) want[r][c] = 1;
    EXPECT_EQ(seen[i], want) << steps[i].what;
    // marks_shown samples one pixel a square; comparing the whole board also catches stray drawing
    // by a click that should do nothing.
    if (i > 0 && seen[i] == seen[i - 1]) {
      EXPECT_EQ(boards[i], boards[i - 1]) << steps[i].what << ": nothing drawn";
    }
  }
}

TEST_F(PlayNine, AToggledSquareIsFilledWholeAndKeepsItsDigit) {
  qvtest::Pixels before, marked, unmarked;
  // The region is square (3, 2) with all four of its outlines, 31 by 23 pixels.
  backend.at(100, [&] { before = qvtest::region(170, 74, 200, 96); });
  click_square(200, 3, 2);
  backend.at(400, [&] { marked = qvtest::region(170, 74, 200, 96); });
  click_square(500, 3, 2);
  backend.at(700, [&] { unmarked = qvtest::region(170, 74, 200, 96); });
  end_game(800);
  Play_nine();

  ASSERT_EQ(marked.size(), before.size());
  int cyan = 0;
  for (size_t i = 0; i < before.size(); i++) {
    if (before[i] == 15) {
      EXPECT_EQ(marked[i], 11) << "pixel " << i;
      cyan++;
    } else {
      EXPECT_EQ(marked[i], before[i]) << "outline and digit stay";
    }
  }
  // The interior has 29 x 21 = 609 pixels, so more than 545 must have been white and turned cyan.
  // This keeps the loop from passing on a region with little or no fill in it.
  EXPECT_GT(cyan, 29 * 21 - 64);
  EXPECT_EQ(unmarked, before);
}

TEST_F(PlayNine, AFailedCheckCountsWrongSquaresShowsThemAndLeavesTheMarks) {
  ASSERT_GT(target_count, 1);
  auto [tc, tr] = target_list[0];
  // Marks added before each check, and the count it must show.
  struct Case {
    // Squares as (column, row). Marks add up from check to check, and the count is missed targets
    // plus wrongly marked squares: with n targets it goes n, n + 1, n + 2, then (n - 1) + 2 = n +
    // 1.
    std::vector<std::pair<int, int>> add;
    int wrong;
  } cases[] = {
      {{}, target_count},            // nothing marked: every target is missed
      {{{0, 0}}, target_count + 1},  // a border square is always wrong
      {{{15, 7}}, target_count + 2},
      {{{tc, tr}}, target_count + 1},  // a found target is no longer wrong
  };
  std::vector<qvtest::Pixels> messages, after;
  std::vector<Marks> marks_after;
  int64_t t = 200;
  for (const Case& c : cases) {
    for (auto [x, y] : c.add) {
      click_square(t, x, y);
      t += 100;
    }
    backend.click(t, CHECK_X, CHECK_Y);
    // The message stays for about 2.1 s, so the look at 1000 ms sees it and the one at 2300 ms
    // sees the state after it. The next round starts at 2500 ms.
    backend.at(t + 1000, [&] { messages.push_back(qvtest::region(200, 285, 440, 315)); });
    backend.at(t + 2300, [&] {
      after.push_back(qvtest::region(200, 285, 440, 315));
      marks_after.push_back(marks_shown());
    });
    t += 2500;
  }
  end_game(t);
  Play_nine();

  ASSERT_EQ(messages.size(), std::size(cases));
  Marks want{};
  for (size_t i = 0; i < std::size(cases); i++) {
    qvtest::Pixels expected = qvtest::drawn_alone(200, 285, 440, 315, [&] {
      char n[8];
      settextjustify(1, 1);
      setcolor(11);
      outtextxy(240, 300, itoa(cases[i].wrong, n, 10));
      setcolor(15);
      outtextxy(337, 300, "Squares marked wrong");
      rectangle(220, 290, 420, 310);
    });
    EXPECT_EQ(messages[i], expected) << "check " << i << " shows " << cases[i].wrong;
    EXPECT_EQ(after[i], qvtest::Pixels(after[i].size(), 0)) << "check " << i << ": the message is erased";
    // want is kept across the rounds, because a failed check must not clear earlier marks.
    for (auto [x, y] : cases[i].add) want[y][x] = 1;
    EXPECT_EQ(marks_after[i], want) << "check " << i << ": marks stay";
  }
}

TEST_F(PlayNine, EachFailedCheckCostsTwoClockSecondsWithinTheClocksCap) {
  // The clock is set just after a tick, the check's press and release fit
  // in the same second, and the first look after the 2.1 s pause ticks once.
  struct Case {
    // The wanted time is the penalty plus one tick: 0:10 gives 0:12, then 0:13. In the last case
    // 99 x 100 + 22867 = 32767, the largest int16_t, so the reading stops there.
    int16_t min, sec, want_min, want_sec;
  } cases[] = {
      {0, 10, 0, 13},         {0, 58, 1, 1},                      // 0:58 + 2 = 1:00, not 0:60
      {0, 59, 1, 2},          {98, 58, 99, 1}, {99, 58, 99, 61},  // past 99 minutes the clock counts seconds on
      {99, 22866, 99, 22867},                                     // and stops where the reading would pass 32767
  };
  for (const Case& c : cases) {
    SetUp();
    // Rounds down to a whole second and adds 2100 ms, which lands 100 ms after a tick: from 3750
    // it gives 5100. The pause then ends near 7200 and the look at 7700 comes before the tick at
    // 8000.
    int64_t t = backend.now() / 1000 * 1000 + 2100;
    int16_t min = -1, sec = -1;
    backend.at(t, [&] {
      Bonus_time_min = c.min;
      Bonus_time_sec = c.sec;
    });
    backend.click(t + 10, CHECK_X, CHECK_Y);
    backend.at(t + 2600, [&] {
      min = Bonus_time_min;
      sec = Bonus_time_sec;
    });
    end_game(t + 2700);
    Play_nine();
    EXPECT_EQ(min, c.want_min) << c.min << ":" << c.sec;
    EXPECT_EQ(sec, c.want_sec) << c.min << ":" << c.sec;
  }
}

// A press held on the board: the clock's digits go on ticking until the
// release, and the square changes only then.
TEST_F(PlayNine, AHeldPressOnTheBoardKeepsTheClockTickingAndMarksOnRelease) {
  auto digits = [] { return qvtest::region(152, 322, 199, 335); };
  // The clock is text at column 20, row 24. With cells of 8 by 14 pixels that starts at x 19 x 8 =
  // 152 and y 23 x 14 = 322, the corner of the region compared.
  auto digits_as = [](const char* text) {
    return qvtest::drawn_alone(152, 322, 199, 335, [&] {
      gotoxy(20, 24);
      printf("%s", text);
    });
  };
  int64_t t = 2100;  // just after a tick
  backend.at(t, [] {
    Bonus_time_min = 0;
    Bonus_time_sec = 10;
  });
  backend.press(t + 10, fill_x(6), fill_y(4));
  qvtest::Pixels held, released;
  Marks marks_held{}, marks_released{};
  // The press is at 2110 and this look at 5400, so the seconds 3000, 4000 and 5000 have passed and
  // 10 has become 13. Release and last look, at 5600 and 5700, still come before 6000.
  backend.at(t + 3300, [&] {
    held = digits();
    marks_held = marks_shown();
  });
  backend.release(t + 3500);
  backend.at(t + 3600, [&] {
    released = digits();
    marks_released = marks_shown();
  });
  end_game(t + 3700);
  Play_nine();

  Marks one{};
  one[4][6] = 1;
  EXPECT_EQ(held, digits_as("00:13")) << "three seconds held, three ticks";
  EXPECT_EQ(marks_held, Marks{}) << "nothing marked while the button is down";
  EXPECT_EQ(released, digits_as("00:13"));
  EXPECT_EQ(marks_released, one);
}

TEST_F(PlayNine, TheInstructionPageStopsTheClockAndGivesBackTheMarkedBoard) {
  constexpr int HELP_X = 410, HELP_Y = 335;
  click_square(200, 6, 3);
  int64_t t = 2100;  // just after a tick
  qvtest::Pixels board_before, board_open, board_after;
  int16_t sec_after = -1, min_after = -1;
  backend.at(t, [&] {
    board_before = qvtest::region(80, 30, 560, 272);
    Bonus_time_min = 0;
    Bonus_time_sec = 10;
  });
  backend.click(t + 10, HELP_X, HELP_Y);
  std::string dump_open, dump_after;
  backend.at(t + 5000, [&] {
    board_open = qvtest::region(80, 30, 560, 272);
    dump_open = qvtest::dump_fields(Dump_dizu9);
  });
  backend.click(t + 10000, 320, 200);  // past the text
  backend.click(t + 30000, 320, 200);  // past the demonstration
  backend.at(t + 30500, [&] {
    board_after = qvtest::region(80, 30, 560, 272);
    dump_after = qvtest::dump_fields(Dump_dizu9);
    min_after = Bonus_time_min;
    sec_after = Bonus_time_sec;
  });
  end_game(t + 30600);
  Play_nine();

  EXPECT_NE(board_open, board_before) << "the page was open";
  EXPECT_NE(dump_open, "{}") << "the board keeps the display under its page";
  EXPECT_EQ(dump_open, dump_after) << "the marks held under the page are the board's";
  EXPECT_NE(dump_after.find("\"phase\":\"playing\""), std::string::npos) << dump_after;
  EXPECT_EQ(board_after, board_before) << "the board and its mark come back";
  EXPECT_EQ(min_after, 0);
  EXPECT_EQ(sec_after, 11) << "thirty seconds of reading count as one";
}

TEST_F(PlayNine, GivingUpShowsExactlyTheTargetsWhateverWasMarked) {
  // With two or more targets and only one of them marked, the board cannot be solved when Quit is
  // clicked. Squares (0, 5) and (7, 10) lie on the border, so they are wrong whatever the seed.
  ASSERT_GT(target_count, 1);
  auto [tc, tr] = target_list[0];
  click_square(200, tc, tr);  // one right
  click_square(300, 0, 5);    // two wrong
  click_square(400, 7, 10);
  qvtest::Pixels message;
  Marks solution{};
  int64_t returned = -1;
  backend.click(500, QUIT_X, QUIT_Y);
  backend.at(1500, [&] {
    message = qvtest::region(230, 285, 410, 315);
    solution = marks_shown();
  });
  backend.click(3000, 10, 10);
  Play_nine();
  returned = backend.now();

  EXPECT_EQ(solution, targets);
  EXPECT_EQ(message, message_alone("CLICK TO CONTINUE", true));
  EXPECT_GE(returned, 3000) << "the solution stays until the click";
  EXPECT_LT(returned, 3100);
}

// Under --dos play never reads the keyboard and the key that ends the wait
// is left unread, as on DOS; with keys in play, "x", "y" and Esc mean
// nothing to Dizu 9, and the key that ends the wait is taken.
TEST_F(PlayNine, TheGiveUpWaitIgnoresKeysTypedDuringPlayAndEndsOnTheNextKeyOrClick) {
  struct Case {
    const char* what;
    bool key_after;  // otherwise a click ends it
    bool dos;
  } cases[] = {{"a key", true, true}, {"a click", false, true}, {"a key, keys in play", true, false}};
  for (const Case& c : cases) {
    SetUp();
    host::dos = c.dos;
    int64_t t = backend.now();
    backend.type(t + 200, "xy");
    click_square(t + 300, 4, 4);
    backend.key(t + 400, 0x1B);
    backend.click(t + 1000, QUIT_X, QUIT_Y);
    if (c.key_after)
      backend.key(t + 4000, 'q');
    else
      backend.click(t + 4000, 10, 10);
    backend.click(t + 9000, 10, 10);  // only needed if the wait went wrong
    Play_nine();
    EXPECT_GE(backend.now(), t + 4000) << c.what;
    EXPECT_LT(backend.now(), t + 4100) << c.what;
    if (c.key_after && c.dos) {
      ASSERT_TRUE(host::key_waiting()) << "the key that ends the wait is left unread";
      EXPECT_EQ(host::take_key(), 'q');
    }
    EXPECT_FALSE(host::key_waiting()) << c.what << ": keys of play were discarded";
    backend.advance(6000);  // past the spare click
  }
}

TEST_F(PlayNine, MarkingTheTargetsAndCheckingRanksTheTimeAtOnce) {
  int64_t t = mark_targets(200);
  backend.click(t, CHECK_X, CHECK_Y);
  qvtest::Pixels entry;
  // Copied 100 ms before the name is typed, so the entry box is still empty and the expected
  // picture needs only its frame and the texts.
  backend.at(t + 500, [&] { entry = qvtest::region(250, 70, 390, 150); });
  backend.type(t + 600, "Ann\r");
  int16_t clock_at_check = -1;
  // The ranked time must be the clock as it stood at the check, so it is read 5 ms after the
  // press, packed as minutes times 100 plus seconds like best_time.
  backend.at(t + 5, [&] { clock_at_check = (int16_t)(Bonus_time_min * 100 + Bonus_time_sec); });
  Play_nine();

  EXPECT_LT(backend.now(), t + 700) << "no wait after the name";
  EXPECT_STREQ(hi_score[0].best_name[1], "Ann");
  EXPECT_EQ(hi_score[0].best_time[1], clock_at_check);
  // Index 1 is this puzzle's column; its neighbours have to keep the value of an empty place.
  EXPECT_EQ(hi_score[0].best_time[0], NO_TIME);
  EXPECT_EQ(hi_score[0].best_time[2], NO_TIME);
  EXPECT_GT(qvtest::count_colour(250, 125, 390, 150, 15), 0) << "the entry screen names the puzzle and place";
  qvtest::Pixels names = qvtest::drawn_alone(250, 70, 390, 150, [] {
    setcolor(15);
    settextjustify(1, 1);
    rectangle(265, 95, 375, 115);
    outtextxy(320, 80, "Please enter your name:");
    outtextxy(320, 130, "Dizu 9");
    outtextxy(320, 145, "1st Place");
  });
  EXPECT_EQ(entry, names);
  EXPECT_EQ(Game, GAME_DIZU9);
}

TEST_F(PlayNine, ASolvedBoardThatDoesNotRankShowsCorrectAndReturns) {
  for (Score_row& row : hi_score) row.best_time[1] = 0;  // nothing beats these
  int64_t t = mark_targets(200);
  backend.click(t, CHECK_X, CHECK_Y);
  Play_nine();

  EXPECT_LT(backend.now(), t + 300);
  // Read after Play_nine has returned: the message is left on the screen and no click is awaited,
  // hence no box.
  EXPECT_EQ(qvtest::region(230, 285, 410, 315), message_alone("CORRECT !!", false));
  EXPECT_EQ(marks_shown(), targets);
}

TEST_F(PlayNine, QuitOnARightBoardRanksItThenWaitsForAClick) {
  int64_t t = mark_targets(200);
  backend.click(t, QUIT_X, QUIT_Y);
  backend.type(t + 500, "Bo\r");
  int box = -1;
  std::string during_entry, after_entry;
  backend.at(t + 300, [&] { during_entry = qvtest::dump_fields(Dump_dizu9); });
  backend.at(t + 1000, [&] {
    // A point on the top edge of the box, which runs from x 240 to 400 at y 290.
    box = screen::pixels[290][300];
    after_entry = qvtest::dump_fields(Dump_dizu9);
  });
  // Unlike a solving check, Quit still waits after the name entry, and this click lets Play_nine
  // return.
  backend.click(t + 2000, 10, 10);
  Play_nine();

  EXPECT_GE(backend.now(), t + 2000) << "the give-up wait follows the name entry";
  EXPECT_STREQ(hi_score[0].best_name[1], "Bo");
  EXPECT_LT(hi_score[0].best_time[1], NO_TIME);
  EXPECT_EQ(box, 13) << "the box is drawn in the name entry's colour";
  EXPECT_EQ(during_entry, "{}") << "the entry screen replaced the board";
  EXPECT_EQ(after_entry, "{}");
}

TEST_F(PlayNine, QuitOnARightBoardThatDoesNotRankShowsCorrectOverTheSolution) {
  for (Score_row& row : hi_score) row.best_time[1] = 0;
  int64_t t = mark_targets(200);
  backend.click(t, QUIT_X, QUIT_Y);
  qvtest::Pixels message;
  Marks shown{};
  std::string dump;
  backend.at(t + 500, [&] {
    message = qvtest::region(230, 285, 410, 315);
    shown = marks_shown();
    dump = qvtest::dump_fields(Dump_dizu9);
  });
  backend.click(t + 2000, 10, 10);
  Play_nine();

  EXPECT_GE(backend.now(), t + 2000);
  // The same text as after a solving check, but boxed, because Quit goes on to wait for a click.
  EXPECT_EQ(message, message_alone("CORRECT !!", true));
  EXPECT_EQ(shown, targets);
  EXPECT_NE(dump.find("\"phase\":\"reveal\""), std::string::npos) << dump;
}

// The marks live in MARK9 and on the screen: after any clicks (on fills,
// digits, outlines, the gaps between squares), after a failed check and
// after "Quit" puts the solution in, the two agree square for square.
TEST_F(PlayNine, TheMarksHeldAndTheMarksShownNeverDisagree) {
  Marks held_seen{}, shown_seen{};
  int checks = 0, scheduled = 0, disagreements = 0, marked_somewhere = 0;
  // MARK9 is indexed column first, so it is turned to row first before the comparison. Mismatches
  // are only counted here, and the latest pair is kept so that the last expectation can print both
  // grids.
  auto compare = [&] {
    Marks held{};
    for (int r = 0; r < 11; r++)
      for (int c = 0; c < 16; c++) held[r][c] = MARK9[c][r];
    Marks shown = marks_shown();
    checks++;
    if (held != shown) {
      disagreements++;
      held_seen = held;
      shown_seen = shown;
    }
    for (const auto& row : held)
      for (int m : row) marked_somewhere += m;
  };
  // Every pixel of three squares' width in turn, then some scattered ones.
  int64_t t = 100;
  // Looks 120 ms after the click and 30 ms before the next. scheduled counts the looks queued, to
  // be matched against those that ran.
  auto click_and_compare = [&](int x, int y) {
    backend.click(t, x, y);
    backend.at(t + 120, compare);
    scheduled++;
    t += 150;
  };
  // Steps of 7 and 5 pixels give 14 x 15 = 210 points, starting on the outer outline; squares hit
  // several times switch on and off again.
  for (int x = 80; x <= 172; x += 7)
    for (int y = 30; y <= 100; y += 5) click_and_compare(x, y);
  // The remainders keep x within 80 to 560 and y within 30 to 272, the whole board with its outer
  // outlines.
  for (int k = 0; k < 40; k++) click_and_compare(80 + (k * 37) % 481, 30 + (k * 53) % 243);
  backend.click(t, CHECK_X, CHECK_Y);  // wrong: the message comes and goes
  backend.at(t + 2500, compare);
  scheduled++;
  t += 2600;
  backend.click(t, QUIT_X, QUIT_Y);
  backend.at(t + 500, [&] {
    compare();
    EXPECT_EQ(marks_shown(), targets) << "after Quit the solution is shown";
  });
  scheduled++;
  backend.click(t + 1000, 10, 10);
  Play_nine();

  // Shows that all 252 looks ran: 210 + 40 after clicks, one after the check and one after Quit.
  // Had the game ended early, the missing looks could not have reported a disagreement.
  EXPECT_EQ(checks, scheduled);
  EXPECT_GT(marked_somewhere, 0) << "some clicks marked";
  EXPECT_EQ(disagreements, 0);
  EXPECT_EQ(held_seen, shown_seen);
}

}  // namespace find9_play_test
}  // namespace qv
