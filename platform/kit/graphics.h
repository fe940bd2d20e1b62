// The graphics kit: one 640 x 350 page of 16 palette indices, drawn through
// the routine names the game was written against. Every operation clips to
// the page; getpixel reads back exactly the index last drawn.
#pragma once

namespace qv {

// Driver and mode numbers understood by initgraph.
constexpr int DRIVER_ANY = 0, DRIVER_EGA = 3, DRIVER_VGA = 9;
constexpr int MODE_640X350 = 1;  // 640 x 350, 16 colours, on either driver

// graphresult codes
constexpr int KIT_OK = 0, KIT_NOT_STARTED = -1, KIT_NO_DISPLAY = -2, KIT_BAD_DRIVER = -4, KIT_FAILED = -11,
              KIT_BAD_FONT = -13;

// Fonts, directions, justification, fill and write modes.
constexpr int FONT_BITMAP = 0, FONT_TRIPLEX = 1;
constexpr int TEXT_HORIZONTAL = 0;
constexpr int JUSTIFY_LEFT = 0, JUSTIFY_CENTRE = 1, JUSTIFY_RIGHT = 2;
constexpr int JUSTIFY_BOTTOM = 0, JUSTIFY_TOP = 2;
constexpr int FILL_EMPTY = 0, FILL_SOLID = 1;
constexpr int LINE_SOLID = 0;
constexpr int LINE_THIN = 1, LINE_THICK = 3;
constexpr int PUT_COPY = 0, PUT_XOR = 1, PUT_OR = 2, PUT_AND = 3, PUT_NOT = 4;

// Colour names of the default palette.
constexpr int BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, BROWN = 6, LIGHTGRAY = 7, DARKGRAY = 8,
              LIGHTBLUE = 9, LIGHTGREEN = 10, LIGHTCYAN = 11, LIGHTRED = 12, LIGHTMAGENTA = 13, YELLOW = 14, WHITE = 15;
constexpr int BLINK = 128;

// The linked-in display driver and stroked font, handed to the register calls.
void Display_driver(void);
void Triplex_font(void);

// Set-up. registerbgidriver opens the display (the window, or nothing when
// headless) and returns a negative value when that is impossible.
int registerbgidriver(void (*driver)(void));
int registerbgifont(void (*font)(void));
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int graphresult(void);
void restorecrtmode(void);
int getmaxy(void);

// Palette: index i shows EGA colour value v (rgbRGB bits, 0..63).
void setpalette(int index, int value);
void setbkcolor(int index);  // index 0 takes the value index `index` holds

void cleardevice(void);
void setcolor(int color);
int getcolor(void);
void setlinestyle(int style, unsigned pattern, int thickness);
void setfillstyle(int pattern, int color);

// The drawing state as it stands, for a caller that must put it back.
struct linesettingstype {
  int linestyle;
  unsigned upattern;
  int thickness;
};
struct fillsettingstype {
  int pattern;
  int color;
};
struct textsettingstype {
  int font;
  int direction;
  int charsize;
  int horiz;
  int vert;
};
void getlinesettings(struct linesettingstype* lineinfo);
void getfillsettings(struct fillsettingstype* fillinfo);
void gettextsettings(struct textsettingstype* texttypeinfo);

// One pixel in colour & 15, dropped off the page (the keys' cursor draws so).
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

// Screen rectangles in the kit's image layout: width-1 and height-1 as 16-bit
// little-endian words, then per row four plane blocks of ceil(w/8) bytes,
// the first block holding colour bit 3, the last bit 0.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

}  // namespace qv
