// Turning the page or the text screen into the colours the window shows.
#include "platform/frame/frame_compose.h"

#include "platform/screen/screen.h"

namespace qv::frame {

// Pixels come from shared screen state as palette indices and leave as opaque colours, packed
// frame.w to a row. compose_frame picks the mode and sets the frame's size; compose_page_area
// relies on that size, so a full graphics frame must come first.
bool blink_visible(int64_t now_ms) { return (now_ms / BLINK_HALF_PERIOD_MS) % 2 == 0; }

// Tests the attribute bit alone, so a blank cell with it set counts too.
bool text_has_blink() {
  for (int r = 0; r < screen::TEXT_ROWS; r++)
    for (int c = 0; c < screen::TEXT_COLS; c++)
      if (screen::text_attrs[r][c] & 0x80) return true;
  return false;
}

void compose_frame(Frame& frame, bool blink_on, bool without_pointer) {
  uint32_t colours[16];
  if (screen::mode == screen::Mode::Graphics) {
    // Looked up on every call, so a palette change recolours pixels whose indices stayed the same.
    for (int i = 0; i < 16; i++) colours[i] = 0xFF000000u | screen::ega_rgb(screen::palette[i]);
    frame.w = screen::WIDTH;
    frame.h = screen::HEIGHT;
    for (int y = 0; y < frame.h; y++)
      for (int x = 0; x < frame.w; x++) frame.px[y * frame.w + x] = colours[screen::pixels[y][x] & 15];
    // Drawn last, or the page would cover it; clipping needs the size set above.
    if (screen::pointer_shown && !without_pointer) draw_pointer_arrow(frame, screen::pointer_x, screen::pointer_y);
    return;
  }
  // The text screen has no pointer: the game hides it before leaving graphics.
  static uint8_t cells[FRAME_MAX_H][FRAME_MAX_W];
  screen::render_text_screen(cells, blink_on);
  for (int i = 0; i < 16; i++) colours[i] = 0xFF000000u | screen::text_rgb(i);
  frame.w = FRAME_MAX_W;
  frame.h = FRAME_MAX_H;
  for (int y = 0; y < frame.h; y++)
    for (int x = 0; x < frame.w; x++) frame.px[y * frame.w + x] = colours[cells[y][x] & 15];
}

// Overwrites any arrow pixels inside the area, leaving the arrow to be drawn again.
void compose_page_area(Frame& frame, const Box& area) {
  uint32_t colours[16];
  for (int i = 0; i < 16; i++) colours[i] = 0xFF000000u | screen::ega_rgb(screen::palette[i]);
  // Clipping example: x = -3, w = 10 gives columns 0 to 6; an area wholly outside leaves the loops
  // empty.
  int x0 = area.x < 0 ? 0 : area.x, y0 = area.y < 0 ? 0 : area.y;
  int x1 = area.x + area.w > frame.w ? frame.w : area.x + area.w;
  int y1 = area.y + area.h > frame.h ? frame.h : area.y + area.h;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++) frame.px[y * frame.w + x] = colours[screen::pixels[y][x] & 15];
}

}  // namespace qv::frame
