#include "frame/globals.h"

namespace qv {

int16_t Game = 0;
int16_t Bonus_time_min = 0;
int16_t Bonus_time_sec = 0;
unsigned char* Screenstore = nullptr;

}  // namespace qv
