// Vuzo 10, the dial of four rotating rings: what the menu calls.
#pragma once

namespace qv {

// One game: a new scrambled dial, play until solved or given up; returns to
// the menu, which draws itself again.
void Dial_10(void);

}  // namespace qv
