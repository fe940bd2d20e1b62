// The opening menu from the keyboard: what the menu's loop and the dump call.
#pragma once
#include <cstdint>

namespace qv {

// The menu has been drawn: its focus frame is drawn by the waits from the
// first arrow or Tab, on the button it was last on.
void Menu_keys_start(void);
// One key read by the menu's wait. 1 when it stands for a click on a button
// (the press is then judged at mse_xin, mse_yin); 0 when it has done all it
// does (the focus moved, or the key means nothing here).
int16_t Menu_key(int16_t key);
// The button the focus is on (shown or not).
int16_t Menu_focus_button(void);
// Where the focus stands among the five (0 to 4), and a replay's start
// putting it back there.
int16_t Menu_focus_place(void);
void Menu_focus_resume(int16_t place);

}  // namespace qv
