// Placeholder until the raster routines land; the owner deletes this file.
#include "platform/kit/draw_state.h"
#include "platform/kit/graphics.h"
#include "platform/kit/screen.h"
namespace qv::kit {
// The raster sources define these same names, so a program can link one set or the other, not
// both.
int color = 15, fill_pattern = 1, fill_color = 15, line_thickness = 1;
int text_font = 0, text_direction = 0, text_size = 1, text_hjust = 0, text_vjust = 2;
int graph_error = 0;
// Nothing needs resetting, since the setters below store nothing and the state keeps its initial
// values.
void reset_draw_state() {}
void plot(int, int, int) {}
void draw_line(int, int, int, int, int, int) {}
}  // namespace qv::kit
namespace qv {
void setpalette(int, int) {}
void setbkcolor(int) {}
int getbkcolor(void) { return 0; }
void cleardevice(void) {}
void setcolor(int) {}
int getcolor(void) { return 0; }
void setlinestyle(int, unsigned, int) {}
void setfillstyle(int, int) {}
void putpixel(int, int, int) {}
unsigned getpixel(int, int) { return 0; }
void line(int, int, int, int) {}
void rectangle(int, int, int, int) {}
void circle(int, int, int) {}
void arc(int, int, int, int, int) {}
void fillpoly(int, const int*) {}
void floodfill(int, int, int) {}
// Zero is also the answer for a rectangle that cannot be saved, and getimage accordingly writes no
// bytes.
unsigned imagesize(int, int, int, int) { return 0; }
void getimage(int, int, int, int, void*) {}
void putimage(int, int, const void*, int) {}
}  // namespace qv
