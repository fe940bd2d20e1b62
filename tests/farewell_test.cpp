// The farewell text screen left standing when the program ends.
#include <gtest/gtest.h>

#include <string>

#include "frame/frame.h"
#include "platform/screen/screen.h"
#include "scores/save_place.h"

namespace qv {
namespace farewell_test {

std::string Row(int row) {  // 1-based
  return std::string((const char*)screen::text_chars[row - 1], screen::TEXT_COLS);
}

TEST(Farewell, FramedBlueScreenWithBlinkingThanks) {
  Quit_game();
  ASSERT_EQ(screen::mode, screen::Mode::Text);

  EXPECT_EQ((uint8_t)Row(1)[0], 201);
  EXPECT_EQ((uint8_t)Row(1)[79], 187);
  EXPECT_EQ((uint8_t)Row(17)[0], 200);
  EXPECT_EQ((uint8_t)Row(17)[79], 188);
  for (int c = 1; c < 79; c++) {
    EXPECT_EQ((uint8_t)Row(1)[c], 205) << c;
    EXPECT_EQ((uint8_t)Row(17)[c], 205) << c;
  }
  for (int r = 2; r <= 16; r++) {
    EXPECT_EQ((uint8_t)Row(r)[0], 186) << r;
    EXPECT_EQ((uint8_t)Row(r)[79], 186) << r;
  }
  EXPECT_EQ(Row(3).substr(8, 30), "Thanks for playing Quorvane I.");
  EXPECT_EQ(Row(16).substr(49, 7), "THANKS!");

  // White on blue over the whole frame; the blink bit only on "THANKS!".
  for (int r = 1; r <= 17; r++)
    for (int c = 1; c <= 80; c++) {
      uint8_t attr = screen::text_attrs[r - 1][c - 1];
      bool thanks = r == 16 && c >= 50 && c < 57;
      EXPECT_EQ(attr, thanks ? 0x9F : 0x1F) << "row " << r << " col " << c;
    }
  // Below the frame the screen is as the mode change left it.
  EXPECT_EQ(Row(18), std::string(80, ' '));
  EXPECT_EQ(screen::text_attrs[17][0], 0x07);

  EXPECT_EQ(screen::cursor_col, 1);
  EXPECT_EQ(screen::cursor_row, 17);
}

// Rows 9 to 11 say where this build keeps the times, inside the frame: beside
// the game (as on DOS), in the player's data folder (on a row of its own when
// long, broken after a '/' when longer still), or in the browser; rows 12 and
// 13 the licence and where its whole text is (the page has no --version).
TEST(Farewell, TellsWhereTheTimesAreKeptAndTheLicence) {
  const std::string licence = "Quorvane is free software under the MIT licence: use, copy, change";
  const std::string native = "and share it. Its full licence: LICENSE, or \"quorvane --version\".";
  const std::string come_back = "Come back and beat them: every board is new each time you play.";
  const std::string deep = "/srv/games/players/someone-with-a-rather-long-name/saves/of/every/kind/quorvane";
  struct Case {
    const char* name;
    const char* folder;  // nullptr: the browser
    const char* shown;
    std::string rows[3];        // rows 9 to 11 from column 9
    std::string licence_where;  // row 13
  };
  const Case cases[] = {
      {"the current folder",
       ".",
       ".",
       {"Your best times are kept in QV1.SAV, beside the game. Come back",
        "and beat them: every board is new each time you play.", ""},
       native},
      {"the data folder",
       "/home/pat/.local/share/quorvane",
       "~/.local/share/quorvane",
       {"Your best times are kept in ~/.local/share/quorvane/QV1.SAV.", come_back, ""},
       native},
      {"a path of its own row",
       "/srv/games/players/someone/quorvane",
       "/srv/games/players/someone/quorvane",
       {"Your best times are kept in", "/srv/games/players/someone/quorvane/QV1.SAV", come_back},
       native},
      {"a path of two rows",
       deep.c_str(),
       deep.c_str(),
       {"Your best times are kept in", "/srv/games/players/someone-with-a-rather-long-name/saves/of/every/",
        "kind/quorvane/QV1.SAV"},
       native},
      {"the browser",
       nullptr,
       nullptr,
       {"Your best times are kept in this browser. Come back", "and beat them: every board is new each time you play.",
        ""},
       "and share it. Its full licence: the file LICENSE beside this page."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.folder)
      ASSERT_TRUE(Set_save_folder(c.folder, c.shown));
    else
      Set_save_in_browser();
    Quit_game();
    for (int k = 0; k < 3; k++) {
      std::string row = Row(9 + k);
      EXPECT_EQ(row.substr(8, 70), c.rows[k] + std::string(70 - c.rows[k].size(), ' ')) << "row " << 9 + k;
      EXPECT_EQ((uint8_t)row[79], 186) << "the frame stands";
    }
    EXPECT_EQ(Row(12).substr(8, 70), licence + std::string(70 - licence.size(), ' '));
    EXPECT_EQ(Row(13).substr(8, 70), c.licence_where + std::string(70 - c.licence_where.size(), ' '));
  }
  Set_save_folder(".", ".");
}

}  // namespace farewell_test
}  // namespace qv
