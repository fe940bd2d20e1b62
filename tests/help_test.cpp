// The instruction pages: the screen they cover comes back exactly, the texts
// stand where the pages put them, the demonstrations hold what they promise,
// and the waits end on the right key or click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "help/help.h"
#include "help/help_dump.h"
#include "platform/host/host.h"
#include "platform/screen/screen.h"
#include "scores/save_place.h"
#include "support/dump_fields.h"
#include "support/kit_extras.h"
#include "support/page_probe.h"
#include "support/scripted_backend.h"
#include "toolkit/kit.h"

namespace qv {
namespace help_test {

using qvtest::Pixels;

constexpr int LEFT = 119, TOP = 59, RIGHT = 521, BOTTOM = 261;        // the panel
constexpr int AREA_L = 123, AREA_T = 63, AREA_R = 517, AREA_B = 257;  // its white page
constexpr const char* CONTINUE = "              CLICK TO CONTINUE";

const char* const DARI8_TEXT[13] = {
    "The objective of Dari 8 is to make a path from",  "the left side of the screen to the right, with",
    "the lowest count possible.  A path consists of",  "an unbroken string of lightgreen colored hexes.",
    "To select a hexagon, just point and click, and",  "it will toggle on (lightgreen-part of the path)",
    "and off (white-not part of a path).  The clear",  "button turns all hexes off, so you can start",
    "fresh on a new path.  When you think you have a", "good path, click on the Check button. If the",
    "path is good (has the lowest possible count),",   "the game will end.  If not, you will be told",
    "how far off you are from the best count.",
};
const char* const DIZU9_TEXT[13] = {
    "The objective of Dizu 9 is to highlight each of",
    "the squares that are adjacent to eight squares",
    "with numbers different from each other and",
    "the center square.  Highlight only the center",
    "square.  To highlight a square, just point and",
    "click.  To find these squares, look for nine",
    "squares (arranged 3x3) with different numbers,",
    "and select the center square.  When you found",
    "all of these, click on the Check button. If you",
    "labled them all correctly, the game will end.",
    "If not, you will be told how far off you are.",
    "If you select 'Quit' then the correct squares",
    "will be shown",
};
const char* const VUZO10_TEXT[13] = {
    "The objective of Vuzo 10 is to get the numbers",  "1 through 10 in each quadrant of the circle",
    "(each quadrant is a different color).  To move",  "the numbers, click on the name of the ring you",
    "want to rotate.  The numbers do not have to be",  "in order, you just need the numbers to be in",
    "the proper quadrant.  Whey you think you have",   "the rings in the proper position, click on the",
    "Check button.  If you labled them all correctly", "the game will end.  If not, you will be given",
    "another chance.  If you select 'Quit' the rings", "will turn to the correct position.  To see a",
    "demo of the correct position, select 'Quit'",
};
// Page 0 as far as its own words go; the notice follows in line 7.
const char* const GENERAL_TEXT[7] = {
    "In Quorvane, you attempt to solve any",
    "one of three puzzles as fast as possible.  If",
    "your time is better than one of the times in",
    "the opening menu, then the new time will be",
    "saved.  Instructions on how to solve each",
    "puzzle will be shown if you click on the help",
    "button in that puzzle.",
};

// Every colour, changing from pixel to pixel, with lines across the panel's
// edges: any pixel put back wrongly shows.
void paint_busy_screen() {
  for (int y = 0; y < screen::HEIGHT; ++y)
    for (int x = 0; x < screen::WIDTH; ++x) screen::pixels[y][x] = (uint8_t)((x * 7 + y * 3 + (x ^ y) / 5) & 15);
  setcolor(11);
  line(0, 59, 639, 261);
  rectangle(118, 58, 522, 262);
}

// The page area as a page shows it: white, outlined in colour 1, with text
// lines in colour 1 and the continue line in colour 0.
Pixels page_with(const std::vector<std::pair<int, const char*>>& lines, bool continue_line) {
  return qvtest::drawn_alone(AREA_L, AREA_T, AREA_R, AREA_B, [&] {
    int area[10] = {123, 63, 517, 63, 517, 257, 123, 257, 123, 63};
    setcolor(1);
    setfillstyle(1, 15);
    fillpoly(5, area);
    settextstyle(0, 0, 1);
    settextjustify(0, 0);
    for (auto& [y, text] : lines) outtextxy(133, y, text);
    if (continue_line) {
      setcolor(0);
      outtextxy(133, 252, CONTINUE);
    }
  });
}

Pixels page_with_table(const char* const* text, int count) {
  std::vector<std::pair<int, const char*>> lines;
  for (int k = 0; k < count; ++k) lines.push_back({80 + 13 * k, text[k]});
  return page_with(lines, true);
}

// Reads a decimal number of colour 1 drawn bottom-left at (x, y) by matching
// its ink against each candidate drawn alone; -1 when none matches.
int read_number(int x, int y, int lo, int hi) {
  const int digits = hi >= 10 ? 2 : 1;
  const int l = x - 1, t = y - 9, r = x + 8 * digits + 1, b = y + 1;
  auto ink = [](const Pixels& p) {
    Pixels m(p.size());
    for (size_t i = 0; i < p.size(); ++i) m[i] = p[i] == 1;
    return m;
  };
  const Pixels seen = ink(qvtest::region(l, t, r, b));
  for (int v = lo; v <= hi; ++v) {
    char text[8];
    Pixels want = ink(qvtest::drawn_alone(l, t, r, b, [&] {
      setcolor(1);
      settextstyle(0, 0, 1);
      settextjustify(0, 0);
      outtextxy(x, y, itoa(v, text, 10));
    }));
    if (want == seen) return v;
  }
  return -1;
}

// Pixels of a line of text drawn in `colour` at (x, y), in the band it
// occupies, on whatever lies beneath it now.
bool text_at(int x, int y, const char* text, int colour) {
  const int l = x, t = y - 9, r = x + 8 * (int)std::strlen(text), b = y + 1;
  Pixels seen = qvtest::region(l, t, r, b);
  Pixels want = qvtest::drawn_alone(l, t, r, b, [&] {
    for (int py = t; py <= b; ++py)
      for (int px = l; px <= r; ++px) putpixel(px, py, colour == 15 ? 0 : 15);
    setcolor(colour);
    settextstyle(0, 0, 1);
    settextjustify(0, 0);
    outtextxy(x, y, text);
  });
  for (size_t i = 0; i < seen.size(); ++i)
    if ((want[i] == colour) != (seen[i] == colour)) return false;
  return true;
}

class HelpPages : public ::testing::Test {
 protected:
  qvtest::ScriptedBackend backend;
  qvtest::BackendScope scope{backend};

  void SetUp() override {
    qvtest::enter_graphics();
    backend.set_overrun(3000);
    srand(7);
  }

  // What one screen of a page looked like while it waited.
  struct Seen {
    Pixels panel, whole;  // the panel with its frame, and the whole page
    std::string dump;
  };

  // Opens `page`, keeps what is on the screen `looks` ms after the call,
  // and closes each screen with a click, 200 ms apart.
  std::vector<Seen> show(int16_t page, int screens, const std::vector<int64_t>& looks) {
    const int64_t start = backend.now();
    std::vector<Seen> seen(looks.size());
    for (size_t i = 0; i < looks.size(); ++i)
      backend.at(start + looks[i], [&, i] {
        seen[i] = {qvtest::region(LEFT, TOP, RIGHT, BOTTOM), qvtest::whole_page(), qvtest::dump_fields(Dump_help)};
      });
    for (int s = 0; s < screens; ++s) backend.click(start + 200 + 200 * s, 300, 200);
    Help(page);
    backend.advance(100);  // the last click's release
    return seen;
  }
};

// The screen under the panel, and all around it, comes back exactly, and the
// dump names the page and screen only while one is shown.
TEST_F(HelpPages, EveryPageLeavesTheScreenAsItFoundIt) {
  struct Case {
    int16_t page;
    int screens;
  } cases[] = {{0, 2}, {8, 2}, {9, 2}, {10, 1}, {-1, 1}, {1, 1}, {7, 1}, {11, 1}, {32767, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page);
    paint_busy_screen();
    const Pixels before = qvtest::whole_page();
    const Pixels panel_before = qvtest::region(LEFT, TOP, RIGHT, BOTTOM);
    std::vector<int64_t> looks;
    for (int s = 0; s < c.screens; ++s) looks.push_back(150 + 200 * s);
    std::vector<Seen> seen = show(c.page, c.screens, looks);

    EXPECT_TRUE(qvtest::whole_page() == before) << "the screen as it was";
    EXPECT_EQ(qvtest::dump_fields(Dump_help), "{}");
    for (int s = 0; s < c.screens; ++s) {
      SCOPED_TRACE(testing::Message() << "screen " << s + 1);
      EXPECT_TRUE(seen[s].panel != panel_before) << "the panel was shown";
      EXPECT_EQ(seen[s].dump,
                "{\"help\":{\"page\":" + std::to_string(c.page) + ",\"screen\":" + std::to_string(s + 1) + "}}");
      // Outside the panel nothing changes while a page is up.
      Pixels outside = seen[s].whole, expected = before;
      for (int y = TOP; y <= BOTTOM; ++y)
        for (int x = LEFT; x <= RIGHT; ++x) outside[y * screen::WIDTH + x] = expected[y * screen::WIDTH + x] = 0;
      EXPECT_TRUE(outside == expected) << "nothing outside the panel changes";
    }
  }
}

TEST_F(HelpPages, PanelIsABlackEdgeABrownBandAndAnOutlinedWhitePage) {
  paint_busy_screen();
  backend.at(100, [] {
    struct Probe {
      int x, y, colour;
    } probes[] = {
        {119, 59, 1},  {521, 261, 1}, {320, 59, 1},  {119, 160, 1}, {521, 160, 1},  {320, 261, 1},
        {120, 60, 6},  {122, 62, 6},  {320, 60, 6},  {320, 62, 6},  {518, 160, 6},  {520, 160, 6},
        {320, 258, 6}, {320, 260, 6}, {121, 160, 6}, {123, 63, 1},  {517, 257, 1},  {320, 63, 1},
        {123, 160, 1}, {517, 160, 1}, {320, 257, 1}, {124, 64, 15}, {516, 256, 15}, {516, 64, 15},
    };
    for (const Probe& p : probes) EXPECT_EQ((int)getpixel(p.x, p.y), p.colour) << "(" << p.x << "," << p.y << ")";
  });
  backend.click(200, 300, 200);
  Help(10);
}

// The texts as the pages give them, at their points, and nothing else in the
// page area.
TEST_F(HelpPages, TextScreensShowTheirLinesExactly) {
  paint_busy_screen();
  std::vector<Seen> dari = show(8, 2, {150});
  std::vector<Seen> dizu = show(9, 2, {150});
  std::vector<Seen> vuzo = show(10, 1, {150});
  std::vector<Seen> unknown = show(3, 1, {150});
  auto area = [](const Seen& s) {
    std::memcpy(screen::pixels, s.whole.data(), s.whole.size());
    return qvtest::region(AREA_L, AREA_T, AREA_R, AREA_B);
  };
  EXPECT_TRUE(area(dari[0]) == page_with_table(DARI8_TEXT, 13)) << "Dari 8";
  EXPECT_TRUE(area(dizu[0]) == page_with_table(DIZU9_TEXT, 13)) << "Dizu 9";
  EXPECT_TRUE(area(vuzo[0]) == page_with_table(VUZO10_TEXT, 13)) << "Vuzo 10";
  EXPECT_TRUE(area(unknown[0]) == page_with({}, true)) << "no such page: the empty panel";
}

// Page 0 starts with its fixed words; our notice fills the rest of the two
// screens in the same layout, clear of the panel's edge.
TEST_F(HelpPages, GeneralPageKeepsItsWordsAndItsNoticeInsideThePage) {
  std::vector<Seen> seen = show(0, 2, {150, 350});
  ASSERT_EQ(seen.size(), 2u);
  std::memcpy(screen::pixels, seen[0].whole.data(), seen[0].whole.size());
  for (int k = 0; k < 7; ++k) EXPECT_TRUE(text_at(133, 80 + 13 * k, GENERAL_TEXT[k], 1)) << "line " << k + 1;
  EXPECT_TRUE(text_at(133, 252, CONTINUE, 0));

  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(testing::Message() << "screen " << s + 1);
    std::memcpy(screen::pixels, seen[s].whole.data(), seen[s].whole.size());
    int ink = 0, off_line = 0, near_edge = 0;
    for (int y = 64; y <= 256; ++y)
      for (int x = 124; x <= 516; ++x) {
        const int c = screen::pixels[y][x];
        if (c == 15) continue;
        ++ink;
        // Text of line y0 covers rows y0 - 7 .. y0.
        bool on_a_line = (y >= 245 && y <= 252);
        for (int k = 0; k < 13; ++k) on_a_line |= y >= 73 + 13 * k && y <= 80 + 13 * k;
        off_line += !on_a_line;
        near_edge += x < 133 || x > 511;
      }
    EXPECT_GT(ink, 2000) << "a screenful of text";
    EXPECT_EQ(off_line, 0) << "every letter stands on one of the 13 lines or the continue line";
    EXPECT_EQ(near_edge, 0) << "nothing runs into the panel's edge";
    EXPECT_TRUE(text_at(133, 252, CONTINUE, 0));
    EXPECT_GT(qvtest::count_colour(133, 73, 511, 236, 1), 1500) << "the notice is in colour 1";
  }
  // The second screen is a fresh page, not the first one written over.
  EXPECT_TRUE(seen[0].panel != seen[1].panel);
}

// The notice gives the licence LICENSE grants and where its whole text is,
// then where this build keeps the times: beside the game (as on DOS), in the
// player's data folder (a long path broken after a '/', a very long one cut
// short in the middle), or in the browser, which has no --version to offer.
TEST_F(HelpPages, GeneralPageTellsTheLicenceAndWhereTheTimesAreKept) {
  struct Case {
    const char* name;
    const char* folder;              // nullptr: the browser
    const char* licence_where;       // line 5
    std::vector<std::string> lines;  // lines 8 to 10
  };
  const char* const native = "and in \"quorvane --version\".";
  const std::string very_long = "/srv/" + std::string(60, 'v') + "/quorvane";
  const Case cases[] = {
      {"the current folder", ".", native, {"in the file QV1.SAV, in the folder the game", "is started from.", ""}},
      {"the data folder", "~/.local/share/quorvane", native, {"in the file", "  ~/.local/share/quorvane/QV1.SAV", ""}},
      {"a long path",
       "/srv/games/players/someone-with-a-long-name/saves/quorvane",
       native,
       {"in the file", "  /srv/games/players/someone-with-a-long-name/", "  saves/quorvane/QV1.SAV"}},
      {"a path too long for two lines",
       very_long.c_str(),
       native,
       {"in the file", "  /srv/", "  ..." + std::string(24, 'v') + "/quorvane/QV1.SAV"}},
      {"the browser", nullptr, "beside this page.", {"in this browser.", "", ""}},
  };
  const char* const licence[4] = {
      "Quorvane is free software under the MIT",
      "licence: use, copy, change and share it, and",
      "pass the licence on with it.  It comes with",
      "no warranty; the whole licence is in LICENSE",
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.folder)
      ASSERT_TRUE(Set_save_folder(c.folder, c.folder));
    else
      Set_save_in_browser();
    std::vector<Seen> seen = show(0, 2, {150, 350});
    std::memcpy(screen::pixels, seen[1].whole.data(), seen[1].whole.size());
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(text_at(133, 80 + 13 * k, licence[k], 1)) << "line " << k + 1;
    EXPECT_TRUE(text_at(133, 80 + 13 * 4, c.licence_where, 1)) << "line 5: " << c.licence_where;
    EXPECT_EQ(qvtest::count_colour(124, 80 + 13 * 5 - 9, 516, 80 + 13 * 5 + 1, 1), 0) << "line 6 is blank";
    EXPECT_TRUE(text_at(133, 80 + 13 * 6, "Your eight best times for each puzzle are kept", 1));
    for (int k = 0; k < 3; ++k) {
      int y = 80 + 13 * (7 + k);
      if (c.lines[k].empty())
        EXPECT_EQ(qvtest::count_colour(124, y - 9, 516, y + 1, 1), 0) << "line " << 8 + k << " is blank";
      else
        EXPECT_TRUE(text_at(133, y, c.lines[k].c_str(), 1)) << "line " << 8 + k << ": " << c.lines[k];
    }
    EXPECT_TRUE(text_at(133, 80 + 13 * 10, "Good luck, and have fun!", 1));
  }
  Set_save_folder(".", ".");
}

// Ten columns by six rows of hexagons: row 3 is light cyan and worth 1..3,
// every other hexagon white and worth 4..8, and the count is row 3's sum.
TEST_F(HelpPages, HexFieldShowsItsBestPathAndCount) {
  for (unsigned seed : {1u, 7u, 12345u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    srand(seed);
    cleardevice();
    std::vector<Seen> seen = show(8, 2, {350});
    std::memcpy(screen::pixels, seen[0].whole.data(), seen[0].whole.size());

    int total = 0;
    std::vector<int> row3;
    for (int col = 0; col < 10; ++col)
      for (int i = 0; i < 6; ++i) {
        const int x = 140 + 27 * col, y = 90 + 20 * i + 10 * (col % 2);
        SCOPED_TRACE(testing::Message() << "column " << col << " row " << i);
        EXPECT_EQ((int)getpixel(x, y), 1) << "left corner on the outline";
        EXPECT_EQ((int)getpixel(x + 18, y - 10), 1) << "top edge";
        EXPECT_EQ((int)getpixel(x + 6, y), i == 3 ? 11 : 15) << "fill";
        const int v = read_number(x + 14, y + 5, 1, 9);
        if (i == 3) {
          EXPECT_TRUE(v >= 1 && v <= 3) << v;
          total += v;
          row3.push_back(v);
        } else {
          EXPECT_TRUE(v >= 4 && v <= 8) << v;
        }
      }
    EXPECT_TRUE(text_at(150, 240, "Count:", 1));
    EXPECT_EQ(read_number(206, 240, 1, 40), total);
    // Its 14 leading blanks carry it past the count.
    EXPECT_TRUE(text_at(173 + 14 * 8, 240, "CLICK TO CONTINUE", 1)) << "on the count's line, in colour 1";
    EXPECT_EQ(qvtest::count_colour(124, 244, 516, 256, 0), 0) << "no continue line at its usual place";
    const char* caption[7] = {"This is the", "best path.",  "Not all", "paths are",
                              "as straight", "as this is,", "however."};
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(text_at(426, 110 + 13 * k, caption[k], 1)) << caption[k];
  }
}

// Eight by five squares; the highlighted one, column 5 row 2, shows 1 and the
// eight around it the numbers 2..9 once each.
TEST_F(HelpPages, SquareGridHighlightsOneSquareWithNineDifferentNumbers) {
  for (unsigned seed : {1u, 99u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    srand(seed);
    std::vector<Seen> seen = show(9, 2, {350});
    std::memcpy(screen::pixels, seen[0].whole.data(), seen[0].whole.size());

    for (int k = 0; k <= 8; ++k)
      EXPECT_EQ(qvtest::count_colour(140 + 30 * k, 100, 140 + 30 * k, 210, 1), 111) << "vertical " << k;
    for (int k = 0; k <= 5; ++k)
      EXPECT_EQ(qvtest::count_colour(140, 100 + 22 * k, 380, 100 + 22 * k, 1), 241) << "horizontal " << k;

    int v[8][5];
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 5; ++j) {
        v[i][j] = read_number(152 + 30 * i, 117 + 22 * j, 1, 9);
        const int fill = getpixel(141 + 30 * i, 101 + 22 * j);
        EXPECT_EQ(fill, i == 5 && j == 2 ? 11 : 15) << "square " << i << "," << j;
      }
    EXPECT_EQ(qvtest::count_colour(291, 145, 319, 165, 15), 0) << "the highlighted square is filled throughout";

    std::vector<int> block;
    for (int i = 4; i <= 6; ++i)
      for (int j = 1; j <= 3; ++j) block.push_back(v[i][j]);
    std::sort(block.begin(), block.end());
    EXPECT_EQ(block, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(v[5][2], 1);
    EXPECT_EQ((std::vector<int>{v[7][1], v[7][2], v[7][3]}), (std::vector<int>{8, 8, 5}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i][2], v[i][1]) << "row 2 repeats the square above, column " << i;
    for (int i = 0; i < 8; ++i)
      for (int j : {0, 4}) EXPECT_TRUE(v[i][j] >= 2 && v[i][j] <= 9) << i << "," << j << ": " << v[i][j];

    const char* caption[7] = {"This square", "has eight", "adjacent", "squares", "with", "different", "values."};
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(text_at(416, 110 + 13 * k, caption[k], 1)) << caption[k];
    EXPECT_TRUE(text_at(133, 252, CONTINUE, 0));
  }
}

// rand's lowest and highest draws: every demonstration value, and the
// count, follow rand() x N / 32768 + K to the last digit.
int fixed_draw = 0;
int draw_fixed() { return fixed_draw; }

TEST_F(HelpPages, DemonstrationValuesAtBothEndsOfTheDraws) {
  struct Case {
    int raw, path, other, count, grid;
  } cases[] = {{0, 1, 4, 10, 2}, {32767, 3, 8, 30, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "every draw " << c.raw);
    fixed_draw = c.raw;
    set_rand_source(draw_fixed);
    std::vector<Seen> dari = show(8, 2, {350});
    std::vector<Seen> dizu = show(9, 2, {350});
    set_rand_source(nullptr);

    std::memcpy(screen::pixels, dari[0].whole.data(), dari[0].whole.size());
    for (int col = 0; col < 10; ++col)
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(read_number(140 + 27 * col + 14, 95 + 20 * i + 10 * (col % 2), 1, 9), i == 3 ? c.path : c.other)
            << "hexagon column " << col << " row " << i;
    EXPECT_EQ(read_number(206, 240, 1, 40), c.count);

    std::memcpy(screen::pixels, dizu[0].whole.data(), dizu[0].whole.size());
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 5; ++j) {
        if (i >= 4 && j >= 1 && j <= 3) continue;  // the fixed block and its column 7
        EXPECT_EQ(read_number(152 + 30 * i, 117 + 22 * j, 1, 9), c.grid) << "square " << i << "," << j;
      }
  }
}

// What ends each screen: keys typed too early are dropped, a click still
// held from the first screen does not close the second, and the key that
// closes the last screen stays for the caller under --dos, as on DOS; with
// keys in play it is taken, so that it does not act on the screen below.
TEST_F(HelpPages, WaitsEndOnANewKeyOrPress) {
  constexpr int NONE = -1;
  struct Case {
    const char* what;
    int16_t page;
    const char* keys_before;  // pending when Help is called
    std::function<void(qvtest::ScriptedBackend&)> input;
    int64_t closes_at;  // when the last screen's wait ends
    int key_left;       // the key still pending afterwards, or NONE
  } cases[] = {
      {"keys typed before the page opened are dropped", 10, "xy", [](auto& b) { b.click(300, 300, 200); }, 300, NONE},
      {"a key closes the page and stays pending", 10, "", [](auto& b) { b.key(300, 'q'); }, 300, 'q'},
      {"the right button closes like the left", 10, "",
       [](auto& b) {
         b.press(300, 300, 200, 1);
         b.release(330, 1);
       },
       300, NONE},
      {"a click held from screen 1 does not close screen 2", 8, "",
       [](auto& b) {
         b.press(300, 300, 200);
         b.release(900);
         b.click(1200, 300, 200);
       },
       1200, NONE},
      {"the key that closed screen 1 does not close screen 2", 0, "",
       [](auto& b) {
         b.key(300, 'a');
         b.click(700, 300, 200);
       },
       700, NONE},
      {"keys typed while the button is held are dropped", 9, "",
       [](auto& b) {
         b.press(300, 300, 200);
         b.key(600, 'z');
         b.release(900);
         b.key(1100, 'y');
       },
       1100, 'y'},
      {"keys typed early on a two-screen page are dropped", 0, "xw",
       [](auto& b) {
         b.click(300, 300, 200);
         b.key(700, 'e');
       },
       700, 'e'},
  };
  for (const Case& c : cases)
    for (bool dos : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (dos ? ", --dos" : ", keys in play"));
      qvtest::ScriptedBackend b;
      qvtest::BackendScope scope_for_case{b};
      host::dos = dos;
      b.set_overrun(3000);
      for (const char* k = c.keys_before; *k; ++k) host::push_key(*k);
      c.input(b);
      Help(c.page);
      EXPECT_GE(b.now(), c.closes_at);
      EXPECT_LE(b.now(), c.closes_at + 5) << "returns as soon as the wait ends";
      if (c.key_left == NONE || !dos) {
        EXPECT_FALSE(host::key_waiting());
      } else {
        ASSERT_TRUE(host::key_waiting());
        EXPECT_EQ(host::take_key(), c.key_left);
      }
    }
}

}  // namespace help_test
}  // namespace qv
