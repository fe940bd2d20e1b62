// Keyboard play inside the game: the keys' frames keep clear of every pixel
// a press is judged by and leave the screen exactly as it was; the arrows
// move them as the key table says; a key presses its button as a click
// does; under --dos no key does anything on the menu or in play.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dial10/dial.h"
#include "dial10/dial10.h"
#include "find9/find9.h"
#include "frame/frame.h"
#include "frame/menu_keys.h"
#include "maze8/board.h"
#include "maze8/maze8.h"
#include "maze8/screen.h"
#include "platform/host/host.h"
#include "platform/screen/screen.h"
#include "support/best_times.h"
#include "support/page_probe.h"
#include "support/scripted_backend.h"
#include "toolkit/buttons.h"
#include "toolkit/game.h"
#include "toolkit/key_cursor.h"
#include "toolkit/keys.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"
#include "toolkit/screenstore.h"

namespace qv {
namespace keys_test {

using qvtest::Pixels;

class Keys : public ::testing::Test {
 protected:
  qvtest::ScriptedBackend backend;
  qvtest::BackendScope scope{backend};

  void SetUp() override {
    qvtest::enter_graphics();
    Button_data();
    static unsigned char store[SCREENSTORE_SIZE];
    Screenstore = store;
    qvtest::empty_best_times();
  }
};

// What showing the frame did to the page: every pixel it changed, which
// must all take one colour that the page had nowhere before.
struct Frame {
  std::vector<std::pair<int, int>> at;  // (x, y)
  std::set<int> colours;
  bool colour_was_unused = true;
};

Frame frame_drawn_on(const Pixels& before) {
  Frame f;
  Pixels now = qvtest::whole_page();
  for (int y = 0; y < screen::HEIGHT; y++)
    for (int x = 0; x < screen::WIDTH; x++)
      if (now[y * screen::WIDTH + x] != before[y * screen::WIDTH + x]) {
        f.at.push_back({x, y});
        f.colours.insert(now[y * screen::WIDTH + x]);
      }
  for (int c : f.colours)
    for (uint8_t p : before) f.colour_was_unused = f.colour_was_unused && p != c;
  return f;
}

// Shows the frame where `place` puts the cursor, checks it against `inside`
// (where its pixels may lie) and `judged` (what the presses read, which
// must not change), then takes it away: the page must be as it was.
void expect_frame_clean(const std::string& where, const std::function<void()>& place,
                        const std::function<bool(int, int)>& inside, const std::function<std::string()>& judged) {
  SCOPED_TRACE(where);
  Pixels before = qvtest::whole_page();
  std::string judged_before = judged();
  place();
  Cursor_wanted = 1;
  Cursor_show();
  Frame f = frame_drawn_on(before);
  EXPECT_GT(f.at.size(), 20u) << "a frame is drawn";
  EXPECT_EQ(f.colours.size(), 1u) << "in one colour";
  EXPECT_TRUE(f.colour_was_unused) << "that the screen does not use";
  for (auto [x, y] : f.at) EXPECT_TRUE(inside(x, y)) << "a frame pixel at " << x << "," << y;
  EXPECT_EQ(judged(), judged_before) << "what the presses read is as it was";
  Cursor_hide();
  EXPECT_EQ(qvtest::whole_page(), before) << "the frame leaves no trace";
}

TEST_F(Keys, Dari8sCursorMissesWhatPressesReadAndLeavesNoTrace) {
  srand(4);
  XOFF = 85;
  YOFF = 40;
  Number_hex();
  cleardevice();
  settextjustify(1, 1);
  settextstyle(0, 0, 1);
  Draw_hex_patt();
  // Some hexes selected, the cursor's among them, so that both fills and
  // both outline colours are there.
  for (int16_t i : {1, 2, 86, 87, 103, 171, 187, 170}) {
    H_SELECTED[i] = 1;
    setfillstyle(1, HEX_SELECTED);
    setcolor(8);
    Draw_hex_labelled(i);
  }
  // Every hex's press at its label point, as Space makes it: which hex it
  // toggles and which way.
  auto judged = [] {
    std::string s;
    for (int16_t i = 1; i <= HEX_COUNT; i++) {
      int16_t shown = -1;
      int16_t hit = Hex_under_press((int16_t)(Anchor_x(Col[i]) + 19), (int16_t)(Anchor_y(Row[i], Col[i]) + 1), &shown);
      s += std::to_string(hit) + (shown ? "s " : "u ");
    }
    return s;
  };
  const int at[][2] = {{5, 0}, {0, 0}, {10, 0}, {0, 1}, {10, 1}, {0, 16}, {10, 16}, {4, 9}, {5, 5}};
  for (auto [row, col] : at) {
    Hex_keys_start();
    auto place = [&, row = row, col = col] {
      Hex_cursor_row = (int16_t)row;
      Hex_cursor_col = (int16_t)col;
    };
    int x = Anchor_x((int16_t)col), y = Anchor_y((int16_t)row, (int16_t)col);
    auto in_hex = [x, y](int px, int py) { return px >= x && px <= x + 37 && py >= y - 10 && py <= y + 10; };
    expect_frame_clean("hex " + std::to_string(row) + "," + std::to_string(col), place, in_hex, judged);
  }
}

TEST_F(Keys, Dizu9sCursorMissesWhatPressesReadAndLeavesNoTrace) {
  srand(41);
  Make_nine();
  Draw_nine();
  for (auto [c, r] : {std::pair{0, 0}, {5, 7}, {15, 10}, {6, 7}}) {
    MARK9[c][r] = 1;
    setfillstyle(1, MARKED_FILL);
    Draw_square((int16_t)r, (int16_t)c);
  }
  // The check reads every square's probe pixel, and Space clicks there.
  auto judged = [] {
    std::string s;
    for (int16_t c = 0; c < NINE_COLUMNS; c++)
      for (int16_t r = 0; r < NINE_ROWS; r++) {
        s += std::to_string(getpixel(84 + 30 * c, 32 + 22 * r));
        s += std::to_string(Press_marks((int16_t)(84 + 30 * c), (int16_t)(32 + 22 * r)));
      }
    return s;
  };
  const int at[][2] = {{0, 0}, {0, 15}, {10, 0}, {10, 15}, {7, 5}, {7, 6}, {3, 8}};
  for (auto [row, col] : at) {
    Nine_keys_start();
    auto place = [&, row = row, col = col] {
      Nine_cursor_row = (int16_t)row;
      Nine_cursor_column = (int16_t)col;
    };
    int x = 80 + 30 * col, y = 30 + 22 * row;
    auto on_square = [x, y](int px, int py) { return px >= x && px <= x + 30 && py >= y && py <= y + 22; };
    expect_frame_clean("square " + std::to_string(row) + "," + std::to_string(col), place, on_square, judged);
  }
}

// The ring frames and the menu's focus stand round buttons, never on one of
// the buttons from..to on the screen.
bool on_no_button(int x, int y, int from, int to) {
  for (int b = from; b <= to; b++)
    if (x >= Button[b][0] && x <= Button[b][2] && y >= Button[b][1] && y <= Button[b][3]) return false;
  return true;
}

TEST_F(Keys, TheRingFramesAndTheMenusFocusStandClearOfButtonsAndDialAndLeaveNoTrace) {
  auto nothing_judged = [] { return std::string(); };
  srand(21);
  cleardevice();
  Dial_init();
  Make_dial();
  for (int16_t ring = 1; ring <= RINGS; ring++) {
    Dial_keys_start();
    auto outside_dial = [](int x, int y) {
      return on_no_button(x, y, BTN_HELP, BTN_RING_LAST) && (x < 320 - 166 || x > 320 + 166);  // the rim: 164
    };
    expect_frame_clean(
        "ring " + std::to_string(ring), [ring] { Dial_cursor_ring = ring; }, outside_dial, nothing_judged);
  }

  cleardevice();
  for (int16_t b = BTN_INSTRUCTIONS; b <= BTN_VUZO10; b++) Make_Button(b);
  // The board's frame, which the focus must not touch either.
  setcolor(14);
  rectangle(80, 155, 560, 280);
  Menu_keys_start();
  for (int tabs = 0; tabs < 5; tabs++) {
    auto off_buttons = [](int x, int y) { return on_no_button(x, y, BTN_INSTRUCTIONS, BTN_VUZO10); };
    expect_frame_clean(
        std::string("focus on ") + Button_name[Menu_focus_button()], [] {}, off_buttons,
        [] {
          Pixels board = qvtest::region(80, 155, 560, 280);
          return std::string(board.begin(), board.end());
        });
    Menu_key(KEY_TAB);
  }
}

// Where each arrow takes Dari 8's cursor: within its column, and to the next
// column's nearest hex, the upper one of two as near.
TEST_F(Keys, Dari8sArrowsGoToTheNearestHexAndStopAtTheEdges) {
  XOFF = 85;
  YOFF = 40;
  struct Case {
    int row, col;
    int16_t key;
    int to_row, to_col;
    const char* why;
  } cases[] = {
      {5, 0, KEY_RIGHT, 5, 1, "from an even column the same row is the upper of two"},
      {5, 1, KEY_RIGHT, 4, 2, "from an odd column the upper of two is a row up"},
      {5, 1, KEY_LEFT, 4, 0, "leftwards alike"},
      {5, 2, KEY_LEFT, 5, 1, "leftwards alike"},
      {0, 1, KEY_RIGHT, 0, 2, "row 0 has none above it"},
      {10, 0, KEY_RIGHT, 10, 1, "row 10 of an odd column"},
      {10, 1, KEY_LEFT, 9, 0, ""},
      {3, 0, KEY_LEFT, 3, 0, "no column left of column 0"},
      {3, 16, KEY_RIGHT, 3, 16, "none right of column 16"},
      {4, 7, KEY_UP, 3, 7, ""},
      {4, 7, KEY_DOWN, 5, 7, ""},
      {0, 7, KEY_UP, 0, 7, "no wrap at the top"},
      {10, 7, KEY_DOWN, 10, 7, "nor at the bottom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Hex_keys_start();
    Cursor_wanted = 1;
    Hex_cursor_row = (int16_t)c.row;
    Hex_cursor_col = (int16_t)c.col;
    EXPECT_EQ(Hex_key(c.key), 0) << "an arrow is no click";
    EXPECT_EQ(Hex_cursor_row, c.to_row) << c.row << "," << c.col << " key " << c.key;
    EXPECT_EQ(Hex_cursor_col, c.to_col) << c.row << "," << c.col << " key " << c.key;
  }
}

// The first key that places a cursor only shows it where it starts; Space
// and Enter click only a cursor that shows, at the point the DOS rule reads.
TEST_F(Keys, TheFirstArrowShowsTheCursorWhereItStartsAndSpaceClicksOnlyAShownOne) {
  XOFF = 85;
  YOFF = 40;
  struct Case {
    const char* what;
    std::function<void()> start;
    std::function<int16_t(int16_t)> key;
    std::function<std::vector<int>()> place;
    std::vector<int> starts;  // where the first arrow shows it
    int click_x, click_y;     // where Space clicks, from there
  } cases[] = {
      {"Dari 8",
       Hex_keys_start,
       Hex_key,
       [] {
         return std::vector<int>{Hex_cursor_row, Hex_cursor_col};
       },
       {5, 0},
       85 + 19,
       40 + 100 + 5 + 1},
      {"Dizu 9",
       Nine_keys_start,
       Nine_key,
       [] {
         return std::vector<int>{Nine_cursor_row, Nine_cursor_column};
       },
       {0, 0},
       84,
       32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int16_t first : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}) {
      c.start();
      mse_xin = 600;
      mse_yin = 10;
      EXPECT_EQ(c.key(KEY_SPACE), 0) << "no cursor yet: Space does nothing";
      EXPECT_EQ(c.key(KEY_ENTER), 0);
      EXPECT_EQ(mse_xin, 600);
      EXPECT_EQ(c.key(first), 0);
      EXPECT_EQ(Cursor_wanted, 1);
      EXPECT_EQ(c.place(), c.starts) << "key " << first;
      EXPECT_EQ(c.key(KEY_ENTER), 1) << "now Enter clicks";
      EXPECT_EQ(mse_xin, c.click_x);
      EXPECT_EQ(mse_yin, c.click_y);
    }
  }
}

// Space marks under the cursor and the arrows take it on; Dari 8's "X"
// clears with the cursor on a selected hex. Once the cursor has gone (the
// mouse moved), the board is as the same clicks leave it. A frame left on
// the screen while a hex or square is drawn again would put the old colours
// back round it when it is taken away.
TEST_F(Keys, ABoardMarkedByKeysIsAsOneMarkedByClicks) {
  constexpr int UP = KEY_UP, DOWN = KEY_DOWN, RIGHT = KEY_RIGHT, SPACE = KEY_SPACE;
  // Two hexes of the left column below its middle one, and two squares of
  // the second column from the top.
  constexpr int HEX_X = 85 + 19, HEX_Y = 40 + 120 + 5 + 1, SQUARE_X = 84 + 30, SQUARE_Y = 32 + 22;
  struct Case {
    const char* what;
    std::function<void()> play;
    std::vector<int> keys;  // the first arrow only shows the cursor where it starts
    std::vector<std::pair<int, int>> clicks;
    bool marks;  // the board ends with marks on it (not after "Clear")
  } cases[] = {
      {"Dari 8",
       [] { Hex_path(); },
       {DOWN, DOWN, SPACE, DOWN, SPACE, DOWN},
       {{HEX_X, HEX_Y}, {HEX_X, HEX_Y + 20}},
       true},
      {"Dari 8, cleared",
       [] { Hex_path(); },
       {DOWN, DOWN, SPACE, DOWN, SPACE, UP, 'x', DOWN},
       {{HEX_X, HEX_Y}, {HEX_X, HEX_Y + 20}, {320, 335}},
       false},
      {"Dizu 9",
       [] { Play_nine(); },
       {DOWN, DOWN, RIGHT, SPACE, DOWN, SPACE, DOWN},
       {{SQUARE_X, SQUARE_Y}, {SQUARE_X, SQUARE_Y + 22}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pixels board[2], unmarked;
    for (int by_key = 0; by_key < 2; by_key++) {
      qvtest::ScriptedBackend own;
      qvtest::BackendScope own_scope{own};
      qvtest::enter_graphics();
      Button_data();
      srand(41);
      own.move(50, 600, 10);
      own.at(60, [&] { unmarked = qvtest::region(0, 0, 639, 280); });
      int64_t t = 100;
      if (by_key)
        for (int k : c.keys) k > 255 ? own.extended_key(t += 100, k - 256) : own.key(t += 100, k);
      else
        for (auto [x, y] : c.clicks) own.click(t += 200, x, y);
      own.move(2000, 600, 12);  // the cursor goes
      own.at(2200, [&, by_key] { board[by_key] = qvtest::region(0, 0, 639, 280); });
      own.click(2300, 590, 335);  // "Quit"
      own.click(4000, 10, 10);
      c.play();
    }
    if (c.marks) {
      EXPECT_NE(board[0], unmarked) << "the clicks marked";
    }
    EXPECT_EQ(board[1], board[0]) << "the marks, and nothing of the cursor";
  }
}

// "Q" gives up with the cursor showing: the solution is shown with no frame
// left on it.
TEST_F(Keys, TheSolutionAfterQShowsNoCursor) {
  struct Case {
    const char* what;
    std::function<void()> play;
    int colour;  // the frame's
  } cases[] = {
      {"Dari 8", [] { Hex_path(); }, LIGHTRED},
      {"Dizu 9", [] { Play_nine(); }, LIGHTRED},
      {"Vuzo 10", [] { Dial_10(); }, LIGHTGREEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::ScriptedBackend own;
    qvtest::BackendScope own_scope{own};
    qvtest::enter_graphics();
    Button_data();
    srand(41);
    auto frame_pixels = [&] {
      Pixels page = qvtest::whole_page();
      return std::count(page.begin(), page.end(), (uint8_t)c.colour);
    };
    long shown = -1, after = -1;
    own.extended_key(100, KEY_UP - 256);
    own.at(200, [&] { shown = frame_pixels(); });
    own.key(300, 'q');
    own.at(30000, [&] { after = frame_pixels(); });  // the solution waits for a click
    own.click(30100, 10, 10);
    c.play();
    EXPECT_GT(shown, 20) << "the frame showed";
    EXPECT_EQ(after, 0) << "and is gone from the solution";
  }
}

// Keys still waiting when a puzzle ends are not the menu's: the "3" typed
// with the key that ends Dizu 9's solution does not open Vuzo 10.
TEST_F(Keys, KeysLeftWhenAPuzzleEndsAreNotTheMenus) {
  int16_t game_seen = -1;
  backend.key(200, '2');
  backend.key(600, 'q');     // gives up
  backend.type(3000, "x3");  // "x" continues; "3" is left over
  backend.at(5000, [&] { game_seen = Game; });
  backend.click(5100, 575, 333);  // "Quit"
  Opening_menu();
  EXPECT_EQ(game_seen, GAME_MENU);
}

// The pointer resting just inside the square the cursor frames, and pressed
// there without moving: the press reads the square's fill, not the frame,
// and the board ends as the same click leaves it with no cursor shown.
TEST_F(Keys, AMousePressUnderTheShownCursorReadsTheBoardNotTheFrame) {
  Pixels board[2];
  int marked[2] = {-1, -1};
  for (int with_cursor = 0; with_cursor < 2; with_cursor++) {
    qvtest::ScriptedBackend own;
    qvtest::BackendScope own_scope{own};
    qvtest::enter_graphics();
    Button_data();
    srand(41);
    own.move(50, 81, 40);  // inside the top-left square's outline
    if (with_cursor) own.extended_key(100, KEY_DOWN - 256);
    own.press(300, 81, 40);
    own.release(400);
    own.at(600, [&, with_cursor] {
      board[with_cursor] = qvtest::region(0, 0, 639, 280);
      marked[with_cursor] = MARK9[0][0];
    });
    own.click(1300, 590, 335);  // "Quit"
    own.click(3000, 10, 10);
    Play_nine();
  }
  EXPECT_EQ(marked[0], 1) << "a click there marks";
  EXPECT_EQ(marked[1], marked[0]);
  EXPECT_EQ(board[1], board[0]) << "and nothing of the cursor stays";
}

// Each key stands for a click in the middle of its button (or does nothing
// there); letters in either case.
TEST_F(Keys, EachKeyIsAClickInTheMiddleOfItsButton) {
  struct Case {
    const char* screen;
    std::function<void()> start;
    std::function<int16_t(int16_t)> key;
    std::vector<std::pair<int16_t, int16_t>> key_button;  // button 0: nothing
  } cases[] = {
      {"menu",
       Menu_keys_start,
       Menu_key,
       {{'1', BTN_DARI8},
        {'2', BTN_DIZU9},
        {'3', BTN_VUZO10},
        {'i', BTN_INSTRUCTIONS},
        {'I', BTN_INSTRUCTIONS},
        {'q', BTN_MENU_QUIT},
        {'Q', BTN_MENU_QUIT},
        {KEY_ESC, BTN_MENU_QUIT},
        {'c', 0},
        {KEY_ENTER, 0},
        {KEY_SPACE, 0}}},
      {"Dari 8",
       Hex_keys_start,
       Hex_key,
       {{'c', BTN_CHECK}, {'H', BTN_HELP}, {'q', BTN_QUIT}, {'X', BTN_CLEAR}, {'1', 0}, {KEY_ESC, 0}}},
      {"Dizu 9", Nine_keys_start, Nine_key, {{'C', BTN_CHECK}, {'h', BTN_HELP}, {'Q', BTN_QUIT}, {'x', 0}, {'i', 0}}},
      {"Vuzo 10",
       Dial_keys_start,
       Dial_key,
       {{'c', BTN_CHECK}, {'h', BTN_HELP}, {'q', BTN_QUIT}, {KEY_LEFT, 5}, {KEY_RIGHT, 6}, {'x', 0}, {KEY_ENTER, 0}}},
  };
  for (const Case& c : cases)
    for (auto [k, button] : c.key_button) {
      SCOPED_TRACE(std::string(c.screen) + ", key " + std::to_string(k));
      c.start();
      mse_xin = 5;
      mse_yin = 5;
      EXPECT_EQ(c.key(k), button ? 1 : 0);
      if (button == 0) {
        EXPECT_EQ(mse_xin, 5) << "the press stays where it was";
        continue;
      }
      EXPECT_EQ(mse_xin, (Button[button][0] + Button[button][2]) / 2);
      EXPECT_EQ(mse_yin, (Button[button][1] + Button[button][3]) / 2);
    }
}

TEST_F(Keys, TheMenusFocusAndTheChosenRingMoveAsTheKeyTableSays) {
  // The menu: the first arrow or Tab shows the focus on "Dari 8"; Tab goes
  // round all five; the arrows along a row and between the rows.
  struct Step {
    int16_t key;
    const char* focus;
  };
  const Step menu[] = {
      {KEY_TAB, "Dari 8"},        {KEY_TAB, "Dizu 9"},  {KEY_TAB, "Vuzo 10"},       {KEY_TAB, "Instructions"},
      {KEY_TAB, "Quit"},          {KEY_TAB, "Dari 8"},  {KEY_LEFT, "Dari 8"},       {KEY_RIGHT, "Dizu 9"},
      {KEY_DOWN, "Instructions"}, {KEY_RIGHT, "Quit"},  {KEY_RIGHT, "Quit"},        {KEY_UP, "Vuzo 10"},
      {KEY_UP, "Vuzo 10"},        {KEY_LEFT, "Dizu 9"}, {KEY_DOWN, "Instructions"}, {KEY_DOWN, "Instructions"},
      {KEY_LEFT, "Instructions"}, {KEY_UP, "Vuzo 10"},
  };
  Menu_keys_start();
  for (const Step& s : menu) {
    EXPECT_EQ(Menu_key(s.key), 0);
    EXPECT_STREQ(Button_name[Menu_focus_button()], s.focus) << "after key " << s.key;
  }
  mse_xin = mse_yin = 0;
  EXPECT_EQ(Menu_key(KEY_SPACE), 1) << "Space presses the focused button";
  EXPECT_EQ(mse_xin, (Button[BTN_VUZO10][0] + Button[BTN_VUZO10][2]) / 2);

  // Vuzo 10: ring 1 at first; Up outward, Down inward, no wrap; a digit
  // chooses a ring at once, shown or not.
  struct RingStep {
    int16_t key;
    int ring;
  };
  const RingStep rings[] = {{KEY_UP, 1},   {KEY_UP, 2}, {KEY_UP, 3},   {KEY_UP, 4}, {KEY_UP, 4},
                            {KEY_DOWN, 3}, {'1', 1},    {KEY_DOWN, 1}, {'4', 4},    {'5', 4}};
  // The frame the next wait shows stands round the chosen ring's buttons
  // alone: none is left round the ring chosen before.
  auto framed_only = [](int ring) {
    Pixels page = qvtest::whole_page();
    int framed = 0, elsewhere = 0;
    for (int y = 0; y < screen::HEIGHT; y++)
      for (int x = 0; x < screen::WIDTH; x++) {
        if (page[y * screen::WIDTH + x] != LIGHTGREEN) continue;
        bool round = false;
        for (int number = 3 + 2 * ring; number <= 4 + 2 * ring; number++)
          round = round || (x >= Button[number][0] - 3 && x <= Button[number][2] + 3 && y >= Button[number][1] - 3 &&
                            y <= Button[number][3] + 3);
        (round ? framed : elsewhere)++;
      }
    return framed > 0 && elsewhere == 0;
  };
  cleardevice();
  Dial_keys_start();
  EXPECT_EQ(Cursor_wanted, 0) << "no frame until a key asks for one";
  for (const RingStep& s : rings) {
    EXPECT_EQ(Dial_key(s.key), 0);
    EXPECT_EQ(Dial_cursor_ring, s.ring) << "after key " << s.key;
    EXPECT_EQ(Cursor_wanted, 1);
    Cursor_show();
    EXPECT_TRUE(framed_only(s.ring)) << "after key " << s.key;
  }
  Cursor_hide();
  EXPECT_EQ(Dial_key(KEY_LEFT), 1);
  EXPECT_EQ(mse_xin, (Button[11][0] + Button[11][2]) / 2) << "ring 4's left-hand button";
}

// A key presses its button with the very frames a click shows, and what
// the button does follows as for the click.
TEST_F(Keys, AKeyPressesItsButtonAsAClickDoes) {
  std::vector<Pixels> seen[2];
  for (int by_key = 0; by_key < 2; by_key++) {
    qvtest::ScriptedBackend own;
    qvtest::BackendScope own_scope{own};
    qvtest::enter_graphics();
    Button_data();
    srand(41);
    const int64_t at = 1500;
    if (by_key)
      own.key(at, 'c');
    else
      own.click(at, 500, 335, 1);
    // The button sinks 45 ms after the press and rises 100 ms later; then
    // the check's message stands 2.1 s.
    for (int64_t t : {at + 20, at + 80, at + 130, at + 250, at + 1000, at + 2500})
      own.at(t, [&, by_key] { seen[by_key].push_back(qvtest::region(220, 285, 545, 345)); });
    own.click(at + 4000, 590, 335);
    own.click(at + 5000, 10, 10);
    Play_nine();
  }
  ASSERT_EQ(seen[0].size(), 6u);
  EXPECT_EQ(seen[1], seen[0]) << "the button and the message, moment by moment";
  EXPECT_NE(seen[0][1], seen[0][0]) << "the button sank";
  EXPECT_NE(seen[0][4], seen[0][5]) << "the message went";
}

// Under --dos the menu and the puzzles read no key: the menu stays, no
// focus shows, and a puzzle's board takes no mark and shows no cursor.
TEST_F(Keys, UnderDosNoKeyDoesAnythingOnTheMenuOrInPlay) {
  host::dos = true;
  Pixels menu_before, menu_after;
  int16_t game_seen = -1;
  backend.at(100, [&] { menu_before = qvtest::whole_page(); });
  backend.type(200, "123iQ ");
  for (int16_t k : {72, 75, 77, 80}) backend.extended_key(300, k);
  backend.key(400, KEY_ESC);
  backend.key(450, KEY_TAB);
  backend.key(460, KEY_ENTER);
  backend.at(1000, [&] {
    menu_after = qvtest::whole_page();
    game_seen = Game;
  });
  backend.click(1100, 575, 333);  // "Quit"
  Opening_menu();
  EXPECT_GE(backend.now(), 1100) << "the menu ended on the click, not on a key";
  EXPECT_EQ(game_seen, GAME_MENU);
  EXPECT_EQ(menu_after, menu_before);

  qvtest::ScriptedBackend own;
  qvtest::BackendScope own_scope{own};
  host::dos = true;
  qvtest::enter_graphics();
  Button_data();
  srand(41);
  Pixels board_before, board_after;
  own.at(100, [&] { board_before = qvtest::region(0, 0, 639, 280); });
  for (int16_t k : {80, 77, 77, 80}) own.extended_key(200, k);
  own.type(300, "  c");
  own.at(2000, [&] { board_after = qvtest::region(0, 0, 639, 280); });
  own.click(2100, 590, 335);
  own.click(3100, 10, 10);
  Play_nine();
  EXPECT_EQ(board_after, board_before) << "no cursor, no mark, no check";
}

}  // namespace keys_test
}  // namespace qv
