// The numbered on-screen buttons.
#pragma once
#include <cstdint>

namespace qv {

constexpr int BUTTON_COUNT = 35;

// Button numbers. The puzzles' four share one row; Vuzo 10's ring buttons are
// 5..12, two a ring (the left-hand one of ring r is 3 + 2r).
constexpr int16_t BTN_CLEAR = 1;
constexpr int16_t BTN_HELP = 2;
constexpr int16_t BTN_CHECK = 3;
constexpr int16_t BTN_QUIT = 4;
constexpr int16_t BTN_RING_FIRST = 5;
constexpr int16_t BTN_RING_LAST = 12;
constexpr int16_t BTN_INSTRUCTIONS = 21;
constexpr int16_t BTN_MENU_QUIT = 22;
constexpr int16_t BTN_DARI8 = 23;
constexpr int16_t BTN_DIZU9 = 24;
constexpr int16_t BTN_VUZO10 = 25;
extern int16_t Button[BUTTON_COUNT][4];  // left, top, right, bottom
extern char Button_name[BUTTON_COUNT][20];

void Button_data(void);
void Make_Button(int16_t number);
int16_t Check_button(int16_t number);
void Button_move(int16_t number);

}  // namespace qv
