// The kit, console and mouse calls only the tests make, on the platform's
// own pieces.
#include "support/kit_extras.h"

#include "platform/kit/draw_state.h"
#include "platform/kit/raster.h"
#include "platform/screen/screen.h"
#include "toolkit/mouse.h"

namespace qv {

int textwidth(const char* textstring) {
  return textstring ? kit::text_width(reinterpret_cast<const unsigned char*>(textstring)) : 0;
}

// Null alone gives 0: the text itself is not looked at, so an empty string gets the same height as
// any other.
int textheight(const char* textstring) { return textstring ? kit::text_height() : 0; }

int wherex(void) { return screen::cursor_col; }
int wherey(void) { return screen::cursor_row; }

// The limits travel in CX and DX as 16-bit patterns, so -1 goes as 0xFFFF. The 0 returned is
// fixed; the driver's answer stays in m_outregs.
static int16_t Set_range(uint16_t function, int16_t min, int16_t max) {
  m_inregs.x.ax = function;
  m_inregs.x.cx = (uint16_t)min;
  m_inregs.x.dx = (uint16_t)max;
  int86(0x33, &m_inregs, &m_outregs);
  return 0;
}

int16_t m_setxlim(int16_t min, int16_t max) { return Set_range(7, min, max); }
int16_t m_setylim(int16_t min, int16_t max) { return Set_range(8, min, max); }

}  // namespace qv
