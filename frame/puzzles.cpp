// The three puzzles' table.
#include "toolkit/puzzles.h"

#include "dial10/dial10.h"
#include "dial10/dial10_dump.h"
#include "find9/find9.h"
#include "find9/find9_dump.h"
#include "help/help.h"
#include "maze8/maze8.h"
#include "maze8/maze8_dump.h"
#include "scores/hi_score.h"
#include "toolkit/buttons.h"

namespace qv {

// Hex_path returns 2, which the menu never used.
static void Play_dari8(void) { Hex_path(); }

// Row order sets where a puzzle stands on the menu's board: row 1, Dizu 9, is drawn at
// COLUMN_X[1], 250, while its last field picks the score column read. menu_keys.cpp lists the same
// buttons separately, so reorder both together.
const Puzzle_entry PUZZLES[PUZZLE_COUNT] = {
    {"Dari 8", BTN_DARI8, Play_dari8, HELP_DARI8, Page_dari8, Dump_dari8, COLUMN_DARI8},
    {"Dizu 9", BTN_DIZU9, Play_nine, HELP_DIZU9, Page_dizu9, Dump_dizu9, COLUMN_DIZU9},
    {"Vuzo 10", BTN_VUZO10, Dial_10, HELP_VUZO10, Page_vuzo10, Dump_vuzo10, COLUMN_VUZO10},
};

}  // namespace qv
