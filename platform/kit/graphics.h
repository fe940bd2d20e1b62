// The graphics kit: one 640 x 350 page of 16 palette indices, drawn through
// the routine names the game was written against. Every operation clips to
// the page; getpixel reads back exactly the index last drawn.
#pragma once

namespace qv {

// Driver and mode numbers understood by initgraph.
constexpr int DETECT = 0, EGA = 3, VGA = 9;
constexpr int EGAHI = 1, VGAMED = 1;

// graphresult codes
constexpr int grOk = 0, grNoInitGraph = -1, grNotDetected = -2, grInvalidDriver = -4, grError = -11, grInvalidFont = -13;

// Fonts, directions, justification, fill and write modes.
constexpr int DEFAULT_FONT = 0, TRIPLEX_FONT = 1;
constexpr int HORIZ_DIR = 0;
constexpr int LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2;
constexpr int BOTTOM_TEXT = 0, TOP_TEXT = 2;
constexpr int EMPTY_FILL = 0, SOLID_FILL = 1;
constexpr int SOLID_LINE = 0;
constexpr int NORM_WIDTH = 1, THICK_WIDTH = 3;
constexpr int COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4;

// Colour names of the default palette.
constexpr int BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, BROWN = 6, LIGHTGRAY = 7, DARKGRAY = 8, LIGHTBLUE = 9, LIGHTGREEN = 10, LIGHTCYAN = 11, LIGHTRED = 12, LIGHTMAGENTA = 13, YELLOW = 14, WHITE = 15;
constexpr int BLINK = 128;

// The linked-in display driver and stroked font, handed to the register calls.
void EGAVGA_driver(void);
void triplex_font(void);

// Set-up. registerbgidriver opens the display (the window, or nothing when
// headless) and returns a negative value when that is impossible.
int registerbgidriver(void (*driver)(void));
int registerbgifont(void (*font)(void));
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int graphresult(void);
void closegraph(void);
void restorecrtmode(void);
int getmaxx(void);
int getmaxy(void);

// Palette: index i shows EGA colour value v (rgbRGB bits, 0..63).
void setpalette(int index, int value);
void setbkcolor(int index);            // index 0 takes the value index `index` holds
int getbkcolor(void);

void cleardevice(void);
void setcolor(int color);
int getcolor(void);
void setlinestyle(int style, unsigned pattern, int thickness);
void setfillstyle(int pattern, int color);

void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void circle(int x, int y, int radius);
void arc(int x, int y, int stangle, int endangle, int radius);
void fillpoly(int numpoints, const int* polypoints);
void floodfill(int x, int y, int border);

void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void outtextxy(int x, int y, const char* textstring);
int textwidth(const char* textstring);
int textheight(const char* textstring);

// Screen rectangles in the kit's image layout: width-1 and height-1 as 16-bit
// little-endian words, then per row four plane blocks of ceil(w/8) bytes,
// the first block holding colour bit 3, the last bit 0.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

}  // namespace qv
