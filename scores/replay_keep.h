// The replay kept beside each ranked time, in the data folder's replays/.
#pragma once
#include <cstdint>

namespace qv {

// After the time ranked at `place` of `column` has been saved: its game's
// replay goes into replays/, and every kept replay of the column follows
// the board as the file now holds it. 0 when kept (or there is no replay
// to keep), 1 when it could not be.
int16_t Keep_replay(int16_t column, int16_t place, int16_t time, const char* name);

}  // namespace qv
