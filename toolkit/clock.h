// The puzzle clock in the lower-left corner.
#pragma once
#include <cstdint>

#include "toolkit/kit.h"

namespace qv {

extern int16_t Current_time;     // seconds value seen at the last tick
extern struct time timepr;

void Init_timer(void);
void Show_time(int16_t mode);

}  // namespace qv
