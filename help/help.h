// The instruction pages: what the menu and the puzzles may call.
#pragma once
#include <cstdint>

namespace qv {

constexpr int16_t HELP_GENERAL = 0;
constexpr int16_t HELP_DARI8 = 8;
constexpr int16_t HELP_DIZU9 = 9;
constexpr int16_t HELP_VUZO10 = 10;

// Shows one instruction page in a framed panel over the middle of the
// screen, waits for the player, and puts back exactly the area it covered.
// The caller hides the pointer first and shows it again afterwards. Returns
// as soon as the last screen's wait ends, leaving the key that ended it
// unread and a mouse button possibly still down.
void Help(int16_t page);

}  // namespace qv
