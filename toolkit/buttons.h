// The numbered on-screen buttons.
#pragma once
#include <cstdint>

namespace qv {

constexpr int BUTTON_COUNT = 35;
extern int16_t Button[BUTTON_COUNT][4];      // left, top, right, bottom
extern char Button_name[BUTTON_COUNT][20];

void Button_data(void);
void Make_Button(int16_t number);
int16_t Check_button(int16_t number);
void Button_move(int16_t number);

}  // namespace qv
