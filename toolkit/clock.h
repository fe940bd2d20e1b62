// The puzzle clock in the lower-left corner.
#pragma once
#include <cstdint>

#include "toolkit/kit.h"

namespace qv {

extern int16_t Current_time;  // seconds value seen at the last tick
extern time_of_day timepr;

void Init_timer(void);
void Show_time(int16_t mode);
// Counts seconds of play as the clock's ticks do (the same 99-minute rule
// and cap), without drawing: for penalties.
void Add_clock_seconds(int16_t seconds);

}  // namespace qv
