// Which screen is running, and the running puzzle's clock: read by the
// buttons, the clock and ranking, set by the menu and each puzzle.
#pragma once
#include <cstdint>

namespace qv {

// Values of Game.
constexpr int16_t GAME_MENU = 0;
constexpr int16_t GAME_DARI8 = 1;
constexpr int16_t GAME_DIZU9 = 2;
constexpr int16_t GAME_VUZO10 = 3;

extern int16_t Game;            // GAME_MENU, or the puzzle being played
extern int16_t Bonus_time_min;  // the running puzzle's clock
extern int16_t Bonus_time_sec;

}  // namespace qv
