// Vuzo 10, the dial of four rotating rings: what the puzzle table names.
#pragma once

namespace qv {

// One game: a new scrambled dial, play until solved or given up; returns to
// the menu, which draws itself again.
void Dial_10(void);

// Its instruction page (page 10), inside Help's panel.
void Page_vuzo10(void);

}  // namespace qv
