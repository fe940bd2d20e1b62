// Playing Vuzo 10 with the mouse: ring buttons, "Check" on a wrong and on a
// solved dial (flashing, ranking, the best-times file), the instruction page,
// and "Quit", which turns the rings the short way to a solution.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dial10/dial.h"
#include "platform/host/services.h"
#include "platform/screen/screen.h"
#include "scores/hi_score.h"
#include "support/graphics_page_test.h"
#include "support/page_probe.h"
#include "support/scripted_backend.h"
#include "toolkit/buttons.h"
#include "toolkit/game.h"
#include "toolkit/kit.h"
#include "toolkit/screenstore.h"

namespace qv {
namespace dial10_play_test {

// Button centres: the left-hand (anticlockwise) and right-hand buttons of
// rings 1..4, and the command buttons.
const int LEFT_X[5] = {0, 85, 75, 75, 85}, RIGHT_X[5] = {0, 555, 565, 565, 555};
const int RING_Y[5] = {0, 97, 132, 167, 202};
constexpr int HELP_X = 410, CHECK_X = 500, QUIT_X = 590, ROW_Y = 335;
constexpr int64_t CLICK_GAP = 600;  // press animation and a turn fit well inside

using Cells = std::vector<std::string>;
struct Dial {
  std::vector<Cells> ring = std::vector<Cells>(5);
  int offset[5] = {};
  bool operator==(const Dial& o) const { return ring == o.ring && std::equal(offset + 1, offset + 5, o.offset + 1); }
};

Dial dial_now() {
  Dial d;
  for (int r = 1; r <= 4; r++) {
    for (int j = 1; j <= 4 * r; j++) d.ring[r].push_back(N[r][j]);
    d.offset[r] = Ring_count[r];
  }
  return d;
}

Cells turned(Cells c, int slots) {  // clockwise: slot j+1 into slot j
  int n = (int)c.size();
  Cells out(n);
  for (int j = 0; j < n; j++) out[j] = c[((j + slots) % n + n) % n];
  return out;
}

// The page without the clock's digits, which run on their own.
qvtest::Pixels page_but_clock() {
  qvtest::Pixels p = qvtest::whole_page();
  for (int y = 318; y <= 342; y++)
    for (int x = 80; x <= 200; x++) p[(size_t)y * screen::WIDTH + x] = 0;
  return p;
}

std::vector<unsigned char> file_bytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DialPlay : public qvtest::GraphicsPageTest {
 protected:
  int64_t t = 100;  // when the next scripted click comes
  int64_t returned_at = -1;

  void SetUp() override {
    GraphicsPageTest::SetUp();
    static std::vector<unsigned char> screen_store(SCREENSTORE_SIZE);
    Screenstore = screen_store.data();  // as start-up provides it
    std::remove(SAVE_FILE_NAME);
    std::memset(hi_score, 0, sizeof hi_score);
    for (int r = 0; r < SCORE_ROWS; r++)
      for (int p = 0; p < 3; p++) hi_score[r].best_time[p] = r < RANKED_ROWS ? NO_TIME : 0;
  }

  void new_dial(unsigned seed) {
    srand(seed);
    cleardevice();
    Dial_init();
    Make_dial();
  }

  // The generated arrangement of the dial on screen, each ring turned back.
  Dial generated() {
    Dial d = dial_now();
    for (int r = 1; r <= 4; r++) {
      d.ring[r] = turned(d.ring[r], -d.offset[r]);
      d.offset[r] = 0;
    }
    return d;
  }

  // Puts the dial at the given offsets from its generated arrangement and
  // draws it afresh.
  void set_offsets(const int (&offset)[5]) {
    Dial g = generated();
    for (int r = 1; r <= 4; r++) {
      Cells c = turned(g.ring[r], offset[r]);
      for (int j = 1; j <= 4 * r; j++) std::strcpy(N[r][j], c[j - 1].c_str());
      Ring_count[r] = (int16_t)offset[r];
    }
    cleardevice();
    Make_dial();
  }

  void click(int x, int y, int hold = 30) {
    backend.click(t, x, y, hold);
    t += CLICK_GAP;
  }

  void play() {
    Play_dial();
    returned_at = backend.now();
  }

  // Ends a game that is not under test: "Quit", the turns to a solution
  // (at most twenty), and the click that the prompt waits for.
  void give_up_and_continue() {
    click(QUIT_X, ROW_Y);
    t += 8000;
    click(300, 300);
    play();
  }
};

// Each of the eight ring buttons, left-hand anticlockwise and right-hand
// clockwise, turns its own ring one slot and no other.
TEST_F(DialPlay, EachRingButtonTurnsItsRingOneSlotItsWay) {
  new_dial(17);
  struct Case {
    int button, ring, slots;  // clockwise slots: +1 or -1
  } cases[] = {{5, 1, -1}, {6, 1, 1}, {7, 2, -1}, {8, 2, 1}, {9, 3, -1}, {10, 3, 1}, {11, 4, -1}, {12, 4, 1}};
  std::vector<Dial> seen(std::size(cases));
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case& c = cases[i];
    click(c.slots > 0 ? RIGHT_X[c.ring] : LEFT_X[c.ring], RING_Y[c.ring]);
    backend.at(t - 50, [&, i] { seen[i] = dial_now(); });
  }
  Dial expected = dial_now();
  give_up_and_continue();

  for (size_t i = 0; i < std::size(cases); i++) {
    const Case& c = cases[i];
    const int slots = 4 * c.ring;
    expected.ring[c.ring] = turned(expected.ring[c.ring], c.slots);
    expected.offset[c.ring] = (expected.offset[c.ring] + c.slots + slots) % slots;
    EXPECT_EQ(seen[i], expected) << "button " << c.button;
  }
}

TEST_F(DialPlay, RingButtonsTurnTheirRingAndUnderDosKeysDoNothing) {
  qv::host::dos = true;  // play reads no keys, as on DOS
  new_dial(21);
  const Dial start = dial_now();
  const qvtest::Pixels start_page = page_but_clock();

  Dial after_one;
  click(RIGHT_X[3], RING_Y[3]);
  backend.at(t - 50, [&] { after_one = dial_now(); });
  for (int i = 0; i < 12; i++) click(RIGHT_X[3], RING_Y[3]);  // 13 in all: one past a full turn
  click(LEFT_X[3], RING_Y[3]);
  click(LEFT_X[1], RING_Y[1]);
  click(RIGHT_X[1], RING_Y[1]);
  backend.type(t, "qwerty 1234\r");
  Dial before_quit;
  const int64_t before_quit_at = t + 300;
  qvtest::Pixels before_quit_page;
  backend.at(before_quit_at, [&] {
    before_quit = dial_now();
    before_quit_page = page_but_clock();
  });
  t += 600;
  give_up_and_continue();

  Dial one = start;
  one.ring[3] = turned(start.ring[3], 1);
  one.offset[3] = (start.offset[3] + 1) % 12;
  EXPECT_EQ(after_one, one) << "the right-hand button turns ring 3 clockwise";
  EXPECT_EQ(before_quit, start) << "a full turn, a turn and its reverse, and keys leave the dial as it was";
  EXPECT_EQ(before_quit_page, start_page);
}

TEST_F(DialPlay, AWrongDialShowsTheMessageAndLeavesNoTrace) {
  new_dial(5);
  const Dial start = dial_now();
  const qvtest::Pixels start_page = page_but_clock();
  qvtest::Pixels during, after;
  const int64_t check_at = t;
  click(CHECK_X, ROW_Y);
  backend.at(check_at + 600, [&] { during = page_but_clock(); });
  Dial after_check;
  backend.at(check_at + 1100, [&] {
    after = page_but_clock();
    after_check = dial_now();
  });
  // When the frame's left edge is white: the message stays 800 ms.
  int64_t shown_from = -1, shown_until = -1;
  for (int64_t at = check_at; at < check_at + 1500; at += 2)
    backend.at(at, [&] {
      if (screen::pixels[300][240] != 15) return;
      if (shown_from < 0) shown_from = backend.now();
      shown_until = backend.now();
    });
  t += 800;
  give_up_and_continue();

  qvtest::Pixels message = qvtest::drawn_alone(230, 280, 410, 322, [] {
    setcolor(15);
    settextstyle(0, 0, 1);
    settextjustify(1, 1);
    outtextxy(320, 295, "Rings not in");
    outtextxy(320, 308, "correct position");
    rectangle(240, 285, 400, 318);
  });
  std::memcpy(screen::pixels, during.data(), during.size());
  EXPECT_EQ(qvtest::region(230, 280, 410, 322), message) << "the message in its white frame";
  ASSERT_GE(shown_from, 0);
  EXPECT_NEAR(shown_until - shown_from, 800, 4) << "shown for 800 ms";
  EXPECT_EQ(after, start_page) << "then gone without a trace";
  EXPECT_EQ(after_check, start) << "the dial is unchanged by a check";
  EXPECT_EQ(hi_score[0].best_time[2], NO_TIME);
}

// Every ring r turned back to offset r: a quarter turn of the generated
// arrangement, solved, though not the arrangement generated.
TEST_F(DialPlay, ASolvedDialFlashesAndItsTimeIsRankedAndSaved) {
  new_dial(33);
  const Dial start = dial_now();
  for (int r = 1; r <= 4; r++)
    for (int i = 0; i < start.offset[r] - r; i++) click(LEFT_X[r], RING_Y[r]);
  const int64_t check_at = t;
  click(CHECK_X, ROW_Y);
  // Rings 1 to 3 of the lower-right quadrant, clear of the rim.
  int coloured_in_flash = -1, white_in_flash = -1, white_before = qvtest::count_colour(321, 151, 420, 230, 15);
  backend.at(check_at + 190 + 100, [&] {
    coloured_in_flash = qvtest::count_colour(321, 151, 420, 230, 13);
    white_in_flash = qvtest::count_colour(321, 151, 420, 230, 15);
  });
  int16_t game_then = -1;
  backend.at(check_at + 190 + 3500, [&] { game_then = Game; });
  backend.type(check_at + 190 + 3600, "Ada L\r");
  play();

  Dial quarter = generated();
  for (int r = 1; r <= 4; r++) EXPECT_EQ(Ring_count[r], r);
  EXPECT_NE(dial_now().ring, quarter.ring) << "solved in another arrangement";
  EXPECT_EQ(game_then, GAME_VUZO10);
  EXPECT_EQ(std::string(hi_score[0].best_name[2]), "Ada L");
  int16_t time = (int16_t)(Bonus_time_min * 100 + Bonus_time_sec);
  EXPECT_GT(time, 0);
  EXPECT_EQ(hi_score[0].best_time[2], time);
  EXPECT_EQ(hi_score[0].best_time[0], NO_TIME);

  std::vector<unsigned char> f = file_bytes(SAVE_FILE_NAME);
  ASSERT_EQ(f.size(), 428u);
  EXPECT_EQ(std::string(f.begin() + 4 + 24, f.begin() + 4 + 29), "Ada L") << "row 0, Vuzo 10's name";
  EXPECT_EQ(f[4 + 36 + 4] | f[4 + 36 + 5] << 8, time) << "row 0, Vuzo 10's time";
  EXPECT_EQ(coloured_in_flash, 0) << "the first flash turns every number white";
  EXPECT_GT(white_in_flash, white_before + 40);
}

// Which ring turned which way, from the board as the player sees it change.
struct Turn {
  int ring, direction;
};

TEST_F(DialPlay, QuitTurnsEachRingTheShortWayToASolution) {
  struct Case {
    int offset[5];
    int turns[5];  // anticlockwise > 0, clockwise < 0
    int end[5];    // where each ring ends, from the generated arrangement
  } cases[] = {
      {{0, 3, 5, 8, 11}, {0, 1, 1, 2, 3}, {0, 2, 4, 6, 8}},   // two quarter turns dropped first
      {{0, 2, 5, 0, 9}, {0, 2, -3, 0, -7}, {0, 0, 0, 0, 0}},  // half a turn goes back anticlockwise
  };
  for (const Case& c : cases) {
    t = backend.now() + 100;
    new_dial(44);
    const Dial g = generated();
    set_offsets(c.offset);
    ASSERT_EQ(Check_dial(), 0);
    std::vector<Turn> turns;
    Dial last = dial_now();
    const int64_t quit_at = t;
    click(QUIT_X, ROW_Y);
    for (int64_t at = quit_at; at < quit_at + 8000; at += 10)
      backend.at(at, [&] {
        Dial now = dial_now();
        for (int r = 1; r <= 4; r++)
          if (now.ring[r] != last.ring[r])
            turns.push_back({r, now.ring[r] == turned(last.ring[r], 1)    ? 1
                                : now.ring[r] == turned(last.ring[r], -1) ? 0
                                                                          : -1});
        last = now;
      });
    backend.type(quit_at + 400, "x");  // pressed before "CLICK TO CONTINUE": dropped
    qvtest::Pixels end_page;
    backend.at(quit_at + 7900, [&] { end_page = qvtest::whole_page(); });
    const int64_t continue_at = quit_at + 8000;
    backend.click(continue_at, 300, 200);
    play();

    int acw[5] = {}, cw[5] = {};
    for (const Turn& tr : turns) {
      ASSERT_NE(tr.direction, -1) << "ring " << tr.ring << " moved by more than a slot at once";
      (tr.direction ? cw : acw)[tr.ring]++;
    }
    for (int r = 1; r <= 4; r++) {
      EXPECT_EQ(acw[r], c.turns[r] > 0 ? c.turns[r] : 0) << "ring " << r << " anticlockwise";
      EXPECT_EQ(cw[r], c.turns[r] < 0 ? -c.turns[r] : 0) << "ring " << r << " clockwise";
      EXPECT_EQ(dial_now().ring[r], turned(g.ring[r], c.end[r])) << "ring " << r;
      EXPECT_EQ(Ring_count[r], 0);
    }
    EXPECT_EQ(Check_dial(), 1);
    EXPECT_GE(returned_at, continue_at) << "the key typed during the turns did not end the wait";
    EXPECT_LT(returned_at, continue_at + 50);

    std::memcpy(screen::pixels, end_page.data(), end_page.size());
    qvtest::Pixels prompt = qvtest::drawn_alone(236, 286, 404, 314, [] {
      setcolor(15);
      settextstyle(0, 0, 1);
      settextjustify(1, 1);
      outtextxy(320, 300, "CLICK TO CONTINUE");
      rectangle(240, 290, 400, 310);
    });
    EXPECT_EQ(qvtest::region(236, 286, 404, 314), prompt);
    EXPECT_EQ(hi_score[0].best_time[2], NO_TIME);
  }
}

TEST_F(DialPlay, QuitOnASolvedDialFlashesAndReturnsWithoutRankingOrWaiting) {
  const int solved[][5] = {{0, 0, 0, 0, 0}, {0, 1, 2, 3, 4}, {0, 3, 6, 9, 12}};
  for (const auto& offset : solved) {
    t = backend.now() + 100;
    new_dial(12);
    set_offsets(offset);
    const qvtest::Pixels start = page_but_clock();
    const Dial before = dial_now();
    const int64_t quit_at = t;
    click(QUIT_X, ROW_Y);
    play();
    EXPECT_GE(returned_at - quit_at, 3000) << "the flashing";
    EXPECT_LT(returned_at - quit_at, 3400) << "no click awaited";
    Dial after = dial_now();
    EXPECT_EQ(after.ring, before.ring) << "no ring turns";
    EXPECT_EQ(page_but_clock(), start);
    EXPECT_EQ(hi_score[0].best_time[2], NO_TIME) << "giving up never ranks";
    EXPECT_TRUE(file_bytes(SAVE_FILE_NAME).empty());
  }
}

// The page closes on a press; that press is not also a click on the dial's
// buttons: not over where ring 1's right-hand button shows beside the
// panel, nor when it is dragged onto "Quit" or "Check" and let go there.
TEST_F(DialPlay, TheInstructionPageComesBackToTheSameDial) {
  struct Case {
    int press_x, press_y, release_x, release_y;
    const char* what;
  } cases[] = {
      {505, 97, 505, 97, "a press over ring 1's right-hand button"},
      {300, 150, QUIT_X, ROW_Y, "a press on the page let go over \"Quit\""},
      {300, 150, CHECK_X, ROW_Y, "a press on the page let go over \"Check\""},
  };
  for (const Case& c : cases) {
    t = backend.now() + 100;
    new_dial(9);
    const Dial start = dial_now();
    const qvtest::Pixels start_page = page_but_clock();
    click(HELP_X, ROW_Y);
    qvtest::Pixels with_page;
    backend.at(t - 100, [&] { with_page = qvtest::whole_page(); });
    backend.press(t, c.press_x, c.press_y);
    backend.move(t + 200, c.release_x, c.release_y);
    backend.release(t + 400);
    t += CLICK_GAP + 400;
    Dial after;
    qvtest::Pixels after_page;
    int16_t phase = -1;
    backend.at(t + 1500, [&] {
      after = dial_now();
      after_page = page_but_clock();
      phase = Dump_dial_phase;
    });
    t += 1600;
    give_up_and_continue();

    std::memcpy(screen::pixels, with_page.data(), with_page.size());
    EXPECT_GT(qvtest::count_colour(120, 60, 520, 260, 15), 5000) << c.what << ": the page was shown";
    EXPECT_EQ(phase, DIAL_PLAYING) << c.what << ": still waiting for a click";
    EXPECT_EQ(after, start) << c.what;
    EXPECT_EQ(after_page, start_page) << c.what;
  }
}

}  // namespace dial10_play_test
}  // namespace qv
