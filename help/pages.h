// What the instruction pages share, the general page here and each puzzle's
// page in its own folder: the panel's layout and the two waits.
#pragma once
#include <cstdint>

namespace qv {

// The page being shown and its screen (1 or 2); screen 0 while none is.
extern int16_t Dump_help_page, Dump_help_screen;

constexpr int16_t TEXT_X = 133;       // page text starts here
constexpr int16_t FIRST_LINE_Y = 80;  // bottom of text line 1
constexpr int16_t LINE_STEP = 13;
constexpr int16_t PAGE_LINES = 13;
constexpr int16_t CONTINUE_X = 133, CONTINUE_Y = 252;
extern const char CONTINUE_LINE[];

// Text lines 1.. at x = 133, one every 13 pixels from y = 80, in the
// colour in force.
void Show_lines(const char* const* lines, int16_t count);
// Fills the white page area again with its colour-1 outline.
void Clear_page(void);
// The continue line in colour 0 at its usual place.
void Show_continue(void);

// Waits until every mouse button is up, then as Wait_key_or_click does
// (keys typed meanwhile are dropped too).
void Release_click_wait(void);

void Page_general(void);

}  // namespace qv
