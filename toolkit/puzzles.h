// The three puzzles in one table: what the menu, the instruction panel, the
// name entry and the headless dump know of each. The table itself is in
// frame/puzzles.cpp, above the puzzles it names.
#pragma once
#include <cstdint>

namespace qv::dump {
class JsonWriter;
}

namespace qv {

struct Puzzle_entry {
  const char* name;                     // as the name entry shows it: "Dari 8"
  int16_t menu_button;                  // BTN_DARI8: the opening menu's button that starts it
  void (*play)(void);                   // one whole game, ranking included (Hex_path)
  int16_t help_page;                    // HELP_DARI8: the page its "Help" button opens
  void (*show_help)(void);              // that page's screens, inside Help's panel (Page_dari8)
  void (*dump)(dump::JsonWriter& out);  // its field of the headless dump (Dump_dari8)
  int16_t score_column;                 // COLUMN_DARI8: its column of the best times
};

constexpr int PUZZLE_COUNT = 3;

// In the menu's order, left to right: Dari 8, Dizu 9, Vuzo 10.
extern const Puzzle_entry PUZZLES[PUZZLE_COUNT];

}  // namespace qv
