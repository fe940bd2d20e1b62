// The program-wide screen number and puzzle clock.
#include "toolkit/game.h"

namespace qv {

int16_t Game = GAME_MENU;
int16_t Bonus_time_min = 0;
int16_t Bonus_time_sec = 0;

}  // namespace qv
