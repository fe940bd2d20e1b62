// The keys' cursor, drawn pixel by pixel with what each pixel held kept, so
// that the screen under it comes back exactly, whatever it was.
// DEPARTURE: keys play the game too, with a cursor of their own (DEPARTURES.md, Keyboard play).
#include "toolkit/key_cursor.h"

#include "toolkit/kit.h"

namespace qv {

int16_t Cursor_wanted = 0;
int16_t Cursor_drawn = 0;

// Enough for a frame two pixels wide round both of a ring's buttons.
static constexpr int CURSOR_PIXELS = 2048;
static int16_t Kept_x[CURSOR_PIXELS], Kept_y[CURSOR_PIXELS];
static uint8_t Kept_colour[CURSOR_PIXELS];
static int Kept = 0;
static void (*Frame)(void) = nullptr;

void Cursor_screen(void (*frame)(void)) {
  Frame = frame;
  Kept = 0;
  Cursor_drawn = 0;
  Cursor_wanted = 0;
}

void Cursor_pixel(int16_t x, int16_t y, int16_t colour) {
  if (x < 0 || x > 639 || y < 0 || y > 349 || Kept == CURSOR_PIXELS) return;
  Kept_x[Kept] = x;
  Kept_y[Kept] = y;
  Kept_colour[Kept] = (uint8_t)getpixel(x, y);
  Kept++;
  putpixel(x, y, colour);
}

static int16_t Length(int16_t d) { return (int16_t)(d < 0 ? -d : d); }

void Cursor_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  int16_t dx = (int16_t)(x2 - x1), dy = (int16_t)(y2 - y1);
  int16_t steps = Length(dx) > Length(dy) ? Length(dx) : Length(dy);

  if (steps == 0) return Cursor_pixel(x1, y1, colour);
  for (int16_t i = 0; i <= steps; i++)
    Cursor_pixel((int16_t)(x1 + dx * i / steps), (int16_t)(y1 + dy * i / steps), colour);
}

void Cursor_rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t colour) {
  Cursor_line(left, top, right, top, colour);
  Cursor_line(left, bottom, right, bottom, colour);
  Cursor_line(left, (int16_t)(top + 1), left, (int16_t)(bottom - 1), colour);
  Cursor_line(right, (int16_t)(top + 1), right, (int16_t)(bottom - 1), colour);
}

void Cursor_show(void) {
  if (!Cursor_wanted || Cursor_drawn || Frame == nullptr) return;
  Kept = 0;
  Frame();
  Cursor_drawn = 1;
}

// Last pixel first: where the frame crosses itself, the first colour kept
// is the one that was there before.
void Cursor_hide(void) {
  if (!Cursor_drawn) return;
  while (Kept > 0) {
    Kept--;
    putpixel(Kept_x[Kept], Kept_y[Kept], Kept_colour[Kept]);
  }
  Cursor_drawn = 0;
}

void Cursor_drop(void) {
  Cursor_hide();
  Cursor_wanted = 0;
}

int16_t Cursor_step(void) {
  if (!Cursor_wanted) {
    Cursor_wanted = 1;
    return 0;
  }
  Cursor_hide();
  return 1;
}

}  // namespace qv
