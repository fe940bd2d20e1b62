// The keys' cursor: a frame the screen in play draws round the hex, square,
// ring or button the keys are on, in a colour that screen does not use.
// Every pixel's colour is kept as the frame is drawn, so taking it away puts
// back exactly what was there.
#pragma once
#include <cstdint>

namespace qv {

// 1 from a key that places the cursor until the mouse moves or is pressed:
// the frame is to show whenever the screen waits for a press or a key.
extern int16_t Cursor_wanted;
// 1 while the frame is on the screen.
extern int16_t Cursor_drawn;

// A new screen is in play and `frame` draws its cursor where the keys left
// it (nullptr: the screen has none). What the old frame covered is gone
// with the old screen; nothing is put back, and no frame is wanted yet.
void Cursor_screen(void (*frame)(void));

// For a frame routine: one pixel of the frame; a line of them, horizontal,
// vertical or at 45 degrees; a rectangle's outline.
void Cursor_pixel(int16_t x, int16_t y, int16_t colour);
void Cursor_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void Cursor_rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t colour);

// Draws the frame when it is wanted and not on the screen.
void Cursor_show(void);
// Takes the frame away, putting back what it covered; still wanted, so the
// next wait draws it again (where the screen has placed it by then).
void Cursor_hide(void);
// The mouse has been taken up: the frame goes until a key brings it back.
void Cursor_drop(void);
// A key that moves the cursor: 0 when it was not wanted (it now is, and
// comes back where it was, without moving); 1 when it was, and the frame is
// taken away for the caller to move it.
int16_t Cursor_step(void);

}  // namespace qv
