// Placeholder until the buttons, clock, menu and ranking land; the owner deletes this file.
#include "frame/frame.h"
#include "scores/hi_score.h"
#include "toolkit/buttons.h"
#include "toolkit/clock.h"
namespace qv {
int16_t Button[BUTTON_COUNT][4];
char Button_name[BUTTON_COUNT][20];
void Button_data(void) {}
void Make_Button(int16_t) {}
int16_t Check_button(int16_t) { return 0; }
void Button_move(int16_t) {}
int16_t Current_time;
struct time timepr;
void Init_timer(void) {}
void Show_time(int16_t) {}
void Opening_menu(void) {}
void Save_score(void) {}
}  // namespace qv
