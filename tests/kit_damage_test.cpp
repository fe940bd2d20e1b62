// The kit tells the window which part of the page each operation drew, so
// the window redraws only that part: every pixel an operation changes must
// lie in what it reports, and the record of changes stays a few rectangles.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/kit/draw_state.h"
#include "platform/kit/graphics.h"
#include "platform/screen/screen.h"
#include "support/kit_extras.h"

namespace qv {
namespace kit_damage_test {

// Rectangles are half open: one at x 10 with width 5 covers columns 10 to 14. Only the rectangles
// are searched, not d.all, so a record that says "everything" through that flag alone counts as
// covering nothing here.
bool inside(const screen::Damage& d, int x, int y) {
  for (int i = 0; i < d.count; i++) {
    const screen::Rect& r = d.rects[i];
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  }
  return false;
}

// Each test starts from the same patterned page with an empty damage record, so whatever the
// record holds afterwards comes from the operation under test.
class KitDamage : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::mode = screen::Mode::Graphics;
    screen::reset_palette();
    kit::reset_draw_state();
    cleardevice();
    // Stripes and speckles, so fills and XOR change something everywhere.
    std::mt19937 rng(3);
    // Rows 0 to 8, 27 to 35 and so on are solid colour 1; elsewhere about one pixel in sixteen is.
    // The fixed seed repeats the same page on every call. Writing straight into the pixel array
    // bypasses the kit's drawing calls.
    for (int y = 0; y < screen::HEIGHT; y++)
      for (int x = 0; x < screen::WIDTH; x++) screen::pixels[y][x] = (uint8_t)((y / 9) % 3 == 0 ? 1 : rng() % 16 == 0);
    // cleardevice reports the whole page; left in the record, that would make every later check of
    // d.all fail.
    screen::take_damage();
  }
};

TEST_F(KitDamage, EveryChangedPixelIsReported) {
  // Static, so the captureless lambdas below can use it. It is filled once, before any case draws.
  static std::vector<uint8_t> image(imagesize(0, 0, 99, 59));
  getimage(30, 40, 129, 99, image.data());
  struct Case {
    const char* name;
    std::function<void()> draw;
  } cases[] = {
      {"putpixel", [] { putpixel(639, 349, 14); }},
      {"line", [] { line(-20, 5, 700, 300); }},
      {"thick line",
       [] {
         setlinestyle(0, 0, LINE_THICK);
         line(5, 340, 300, 349);
       }},
      {"rectangle", [] { rectangle(100, 100, 500, 300); }},
      {"circle", [] { circle(320, 175, 90); }},
      {"thick circle at the edge",
       [] {
         setlinestyle(0, 0, LINE_THICK);
         // Centred on the page's corner, so only the lower right quarter of the ring can land on
         // the page.
         circle(0, 0, 40);
       }},
      {"arc", [] { arc(320, 175, 30, 250, 120); }},
      {"fillpoly",
       [] {
         static const int pts[] = {10, 10, 200, 30, 120, 200, 600, 340};
         setfillstyle(FILL_SOLID, 4);
         fillpoly(4, pts);
       }},
      {"floodfill",
       [] {
         setcolor(15);
         rectangle(200, 50, 400, 150);
         // Without this, the border's own report could hide a fill that reported too little.
         screen::take_damage();
         setfillstyle(FILL_SOLID, 12);
         floodfill(300, 100, 15);
       }},
      {"bitmap text",
       [] {
         settextjustify(JUSTIFY_CENTRE, JUSTIFY_TOP);
         // The page ends at row 349, so only the top six rows of the text fit.
         outtextxy(320, 344, "0:17 clipped at the bottom");
       }},
      {"triplex text",
       [] {
         settextstyle(FONT_TRIPLEX, TEXT_HORIZONTAL, 4);
         outtextxy(-30, 10, "Quorvane");
       }},
      {"console text on the page (the clock)",
       [] {
         gotoxy(20, 24);
         printf("%02d:%02d", 1, 7);
       }},
      {"putimage copy", [] { putimage(560, 300, image.data(), PUT_COPY); }},
      {"putimage xor", [] { putimage(-10, -10, image.data(), PUT_XOR); }},
  };
  static uint8_t before[screen::HEIGHT][screen::WIDTH];
  for (const Case& c : cases) {
    // Run again for each case, so that a thick line style, a fill colour or an earlier picture
    // does not carry over into the next one.
    SetUp();
    std::memcpy(before, screen::pixels, sizeof before);
    uint64_t serial = screen::serial;
    // A floodfill case draws its border first and takes that damage.
    c.draw();
    screen::Damage d = screen::take_damage();
    EXPECT_FALSE(d.all) << c.name << ": only its own part is reported";
    EXPECT_GT(screen::serial, serial) << c.name;
    int changed = 0, missed = 0;
    for (int y = 0; y < screen::HEIGHT; y++)
      for (int x = 0; x < screen::WIDTH; x++) {
        if (before[y][x] == screen::pixels[y][x]) continue;
        // The snapshot predates the border, so its pixels differ although their damage was already
        // taken. The fill uses colour 12, so skipping 15 hides none of it.
        if (std::string(c.name) == "floodfill" && screen::pixels[y][x] == 15) continue;  // the border, reported before
        changed++;
        missed += !inside(d, x, y);
      }
    // A case that changed nothing would pass the next check without testing anything.
    EXPECT_GT(changed, 0) << c.name;
    EXPECT_EQ(missed, 0) << c.name << ": changed pixels outside the reported rectangles";
  }
}

TEST_F(KitDamage, PaletteAndClearingReportEverything) {
  for (auto change :
       std::vector<std::function<void()>>{[] { setpalette(3, 9); }, [] { setbkcolor(1); }, [] { cleardevice(); }}) {
    screen::take_damage();
    change();
    // A palette change alters how pixels look without changing their stored values, so a
    // comparison of pixels could not reveal it; the flag must.
    EXPECT_TRUE(screen::take_damage().all);
    EXPECT_FALSE(screen::take_damage().all) << "taking the record empties it";
  }
}

TEST(DamageRecord, RectanglesMergeWhenTheyMeetAndStayFew) {
  struct Case {
    std::vector<screen::Rect> added;
    std::vector<screen::Rect> kept;
  } cases[] = {
      {{{10, 10, 5, 5}, {100, 100, 5, 5}}, {{10, 10, 5, 5}, {100, 100, 5, 5}}},
      {{{10, 10, 5, 5}, {15, 10, 5, 5}}, {{10, 10, 10, 5}}},                       // edge to edge
      {{{10, 10, 5, 5}, {100, 100, 5, 5}, {12, 12, 90, 90}}, {{10, 10, 95, 95}}},  // a bridge joins both
      {{{-5, -5, 10, 10}}, {{0, 0, 5, 5}}},                                        // clipped to the page
      {{{630, 340, 50, 50}}, {{630, 340, 10, 10}}},
      {{{700, 10, 5, 5}, {10, 10, 0, 4}}, {}},  // off the page, or empty
  };
  for (const Case& c : cases) {
    screen::Damage d;
    d.all = false;
    // In the bridge case, 12 to 101 overlaps both 10 to 14 and 100 to 104, so three rectangles
    // become one from 10 to 104, 95 wide.
    for (const screen::Rect& r : c.added) screen::add_damage(d, r);
    // Fatal on a mismatch, because the loop below indexes kept by d.count. Order matters too:
    // slots are compared one by one.
    ASSERT_EQ(d.count, (int)c.kept.size());
    for (int i = 0; i < d.count; i++) EXPECT_EQ(d.rects[i], c.kept[i]) << i;
  }
  // More scattered changes than the record holds: all still covered.
  screen::Damage d;
  d.all = false;
  std::vector<screen::Rect> added;
  for (int i = 0; i < 40; i++) {
    // Positions stay below 600 and 330, so every 3 by 3 square lies wholly on the page and
    // clipping plays no part.
    screen::Rect r{(i * 97) % 600, (i * 53) % 330, 3, 3};
    added.push_back(r);
    screen::add_damage(d, r);
  }
  EXPECT_LE(d.count, screen::DAMAGE_RECTS);
  // Checks two opposite corners of each square, so a full record may widen its rectangles but not
  // drop a change.
  for (const screen::Rect& r : added) EXPECT_TRUE(inside(d, r.x, r.y) && inside(d, r.x + 2, r.y + 2));
}

}  // namespace kit_damage_test
}  // namespace qv
