// The instruction pages in the whole program, run headless: opened from the
// menu and from a puzzle in play, each screen named in the dump beside the
// puzzle's own fields as they were, and the screen beneath put back pixel
// for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "headless_json.h"
#include "headless_png.h"
#include "support/headless_run.h"

namespace help_headless_test {

using qvtest::name;

struct Box {
  int left, top, right, bottom;
  bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

constexpr Box PANEL = {119, 59, 521, 261};
constexpr Box NOWHERE = {-1, -1, -1, -1};
// A puzzle's clock digits (console cells 20..24 of row 24): the clock may
// catch up its second once the page has gone.
constexpr Box CLOCK_DIGITS = {152, 322, 191, 335};

// The numbers of an array, arrays within it read row after row.
void integers(const qvtest::json::Value& array, std::vector<int64_t>& out) {
  for (const qvtest::json::Value& v : array.array) {
    if (v.type == qvtest::json::Value::Type::Array) {
      integers(v, out);
    } else {
      out.push_back(v.integer());
    }
  }
}

std::vector<int64_t> integers(const qvtest::json::Value& array) {
  std::vector<int64_t> out;
  integers(array, out);
  return out;
}

TEST(HelpHeadless, PagesPutBackTheScreenTheyOpenedOver) {
  struct Case {
    const char* what;
    const char* reach;  // script up to the screen the page opens over
    const char* open;   // the click on that screen's button
    int page, screens;
    Box may_change;  // outside the panel, what may differ afterwards
    // The puzzle's dump key under the page and one array in it that must
    // stay as it was before the page (nullptr: no puzzle key under it).
    const char* puzzle;
    const char* kept;
  } cases[] = {
      {"page 0 over the menu", "wait 300\n", "click 455 333\n", 0, 2, NOWHERE, nullptr, nullptr},
      // Two hexes selected first: the dump gives the selection held, not the
      // page's pixels where the hexes lie beneath it.
      {"page 8 over Dari 8", "wait 300\nclick 160 132\nwait 5000\nclick 103 45\nclick 130 35\nwait 200\n",
       "click 410 335\n", 8, 2, CLOCK_DIGITS, "dari8", "selected"},
      // Two squares marked first: the marks held, under the page as before it.
      {"page 9 over Dizu 9", "wait 300\nclick 320 132\nwait 2000\nclick 95 41\nclick 125 63\nwait 200\n",
       "click 410 335\n", 9, 2, CLOCK_DIGITS, "dizu9", "marked"},
      // One ring turned first, so the dial is not as it was drawn.
      {"page 10 over Vuzo 10", "wait 300\nclick 480 132\nwait 2000\nclick 85 97\nwait 500\n", "click 410 335\n", 10, 1,
       CLOCK_DIGITS, "vuzo10", "offsets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tag = "page" + std::to_string(c.page) + "-";
    const std::string before = name(tag + "before.png"), after = name(tag + "after.png");
    const std::string after_dump = name(tag + "after.json"), before_dump = name(tag + "before.json");
    std::vector<std::string> shot, dump;
    std::string script =
        std::string(c.reach) + "snapshot " + before + "\ndump " + before_dump + "\n" + c.open + "wait 400\n";
    for (int s = 1; s <= c.screens; s++) {
      shot.push_back(name(tag + "screen" + std::to_string(s) + ".png"));
      dump.push_back(name(tag + "screen" + std::to_string(s) + ".json"));
      script += "snapshot " + shot.back() + "\ndump " + dump.back() + "\nclick 300 200\nwait 300\n";
    }
    script += "snapshot " + after + "\ndump " + after_dump + "\n";
    qvtest::Outcome r = qvtest::run_script(script, {"--seed", "5"});
    EXPECT_EQ(r.status, 0) << r.err;

    const qvtest::json::Value held = qvtest::read_dump(before_dump);
    if (c.puzzle) {
      const std::vector<int64_t> kept = integers(held[c.puzzle][c.kept]);
      ASSERT_NE(std::count(kept.begin(), kept.end(), 0), (std::ptrdiff_t)kept.size()) << "something to keep";
    }
    qvtest::StoredPng under = qvtest::read_stored_png(before), back = qvtest::read_stored_png(after);
    ASSERT_TRUE(under.ok && back.ok);
    int changed = 0;
    for (int y = 0; y < 350; y++)
      for (int x = 0; x < 640; x++) changed += back.at(x, y) != under.at(x, y) && !c.may_change.holds(x, y);
    EXPECT_EQ(changed, 0) << "pixels not put back";

    for (int s = 0; s < c.screens; s++) {
      SCOPED_TRACE(testing::Message() << "screen " << s + 1);
      qvtest::StoredPng shown = qvtest::read_stored_png(shot[s]);
      ASSERT_TRUE(shown.ok);
      int inside = 0, outside = 0;
      for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++) {
          const bool differs = shown.at(x, y) != under.at(x, y);
          (PANEL.holds(x, y) ? inside : outside) += differs;
        }
      EXPECT_GT(inside, 10000) << "the panel covers the screen";
      EXPECT_EQ(outside, 0) << "nothing outside the panel changes";
      EXPECT_EQ(shown.at(119, 59), 1);
      EXPECT_EQ(shown.at(121, 160), 6);
      EXPECT_EQ(shown.at(500, 70), 15) << "the page is white";
      qvtest::json::Value v = qvtest::read_dump(dump[s]);
      EXPECT_EQ(v["help"]["page"].integer(), c.page);
      EXPECT_EQ(v["help"]["screen"].integer(), s + 1);
      for (const char* key : {"dari8", "dizu9", "vuzo10"})
        EXPECT_EQ(v.has(key), c.puzzle != nullptr && std::string(key) == c.puzzle) << key;
      if (c.puzzle) {
        EXPECT_EQ(integers(v[c.puzzle][c.kept]), integers(held[c.puzzle][c.kept]));
      }
    }
    EXPECT_FALSE(qvtest::read_dump(after_dump).has("help"));
  }
}

}  // namespace help_headless_test
