// The best-times table as a test starts it: every row, the two carried
// rows too, with no name and NO_TIME in each column.
#pragma once
#include <cstdint>
#include <cstring>

#include "scores/hi_score.h"

namespace qvtest {

inline void empty_best_times() {
  std::memset(qv::hi_score, 0, sizeof qv::hi_score);
  for (qv::Score_row& row : qv::hi_score)
    for (int16_t& time : row.best_time) time = qv::NO_TIME;
}

}  // namespace qvtest
