// Calls of the DOS platform's kit, console and mouse driver that the game
// never makes, for the tests' fixtures and checks: they stay out of the
// player's program.
#pragma once
#include <cstdint>

namespace qv {

// The width and height of the box outtextxy fills with the text in the font
// and size in force; 0 for no text.
int textwidth(const char* textstring);
int textheight(const char* textstring);
// The text cursor's column and row, 1-based.
int wherex(void);
int wherey(void);
// Mouse driver functions 7 and 8: the pointer's horizontal and vertical range.
int16_t m_setxlim(int16_t min, int16_t max);
int16_t m_setylim(int16_t min, int16_t max);

}  // namespace qv
