// Which screen holds the display, for the headless dump: each screen says so
// as it takes the display, and the dump writes that screen's fields.
#pragma once
#include <cstdint>

namespace qv {

// Values of Dump_shown_screen. An instruction page lies over the screen below it,
// which keeps the display; the page's own field says that it is there.
constexpr int16_t SHOWN_NONE = 0;  // start-up, the menu, the farewell
constexpr int16_t SHOWN_DARI8 = 1;
constexpr int16_t SHOWN_DIZU9 = 2;
constexpr int16_t SHOWN_VUZO10 = 3;
constexpr int16_t SHOWN_NAME_ENTRY = 4;  // the name entry, and its screen once it is done
constexpr int16_t SHOWN_PAUSE = 5;       // the cover over a puzzle while the window is away

extern int16_t Dump_shown_screen;

}  // namespace qv
