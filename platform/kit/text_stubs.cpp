// Placeholder until the fonts and console output land; the owner deletes this file.
#include "platform/console/conio.h"
#include "platform/kit/graphics.h"
#include "platform/kit/screen.h"
namespace qv::screen {
const char* cp437_utf8(uint8_t) { return "?"; }
void render_text_screen(uint8_t[400][640], bool) {}
}  // namespace qv::screen
namespace qv {
void settextstyle(int, int, int) {}
void settextjustify(int, int) {}
void outtextxy(int, int, const char*) {}
int textwidth(const char*) { return 0; }
int textheight(const char*) { return 0; }
void textmode(int) {}
void textcolor(int) {}
void textbackground(int) {}
void gotoxy(int, int) {}
int wherex(void) { return 1; }
int wherey(void) { return 1; }
void clrscr(void) {}
int cprintf(const char*, ...) { return 0; }
int printf(const char*, ...) { return 0; }
}  // namespace qv
