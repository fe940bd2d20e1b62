// Program-wide state shared by the menu, the puzzles, the clock and ranking.
#pragma once
#include <cstdint>

namespace qv {

extern int16_t Game;               // 0 menu, 1 Dari 8, 2 Dizu 9, 3 Vuzo 10
extern int16_t Bonus_time_min;     // the running puzzle's clock
extern int16_t Bonus_time_sec;
extern unsigned char* Screenstore; // saves (119,59)-(521,261) under the help pages

constexpr unsigned SCREENSTORE_SIZE = 41418;

}  // namespace qv
