// The kit's drawing state and the raw pixel routines its parts share.
#pragma once

namespace qv::kit {

extern int color;         // setcolor
extern int fill_pattern;  // setfillstyle
extern int fill_color;
extern int line_thickness;  // 1 or 3
extern int text_font;       // settextstyle
extern int text_direction;
extern int text_size;
extern int text_hjust;  // settextjustify
extern int text_vjust;
extern int graph_error;  // graphresult

// Back to the state initgraph leaves: colour 15, solid fill in 15, 1-pixel
// lines, font 0 size 1, left/top justification.
void reset_draw_state();

// One clipped pixel; a point outside the page is dropped. Does not bump the
// screen serial: callers do that once per operation.
void plot(int x, int y, int c);

// A clipped solid line, endpoints included, 1 or 3 pixels wide.
void draw_line(int x1, int y1, int x2, int y2, int c, int thickness);

// The box outtextxy fills with a text in the font and size in force.
int text_width(const unsigned char* s);
int text_height();

}  // namespace qv::kit
