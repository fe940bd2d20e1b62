// Interrupt 33h: the mouse driver functions the game calls, answered from
// the host's pointer and buttons.
#include "platform/host/host.h"
#include "platform/mouse/interrupt.h"
#include "platform/screen/screen.h"

namespace qv {

namespace {

int hide_count = -1;  // the pointer shows while this is 0, as drivers count it

void update_pointer() {
  bool shown = host::mouse.present && hide_count == 0;
  if (shown != screen::pointer_shown) {
    screen::pointer_shown = shown;
    screen::pointer_changed();
  }
  host::mouse_moved(host::mouse.x, host::mouse.y);
}

void set_range(int& lo, int& hi, int a, int b, int limit) {
  if (a > b) {
    int t = a;
    a = b;
    b = t;
  }
  lo = a < 0 ? 0 : a > limit ? limit : a;
  hi = b < 0 ? 0 : b > limit ? limit : b;
}

}  // namespace

int int86(int intno, union Registers* inregs, union Registers* outregs) {
  Registers in = *inregs;
  *outregs = in;
  if (intno != 0x33) return in.x.ax;
  host::Mouse& m = host::mouse;
  if (!m.present) {
    // No driver: the vector leads nowhere and the registers come back as
    // they went, except that a reset reports no buttons.
    if (in.x.ax == 0) outregs->x.ax = outregs->x.bx = 0;
    return outregs->x.ax;
  }
  switch (in.x.ax) {
    case 0:  // reset and status
      hide_count = -1;
      host::reset_mouse();
      update_pointer();
      outregs->x.ax = 0xFFFF;
      outregs->x.bx = 3;
      break;
    case 1:  // show pointer
      if (hide_count < 0) hide_count++;
      update_pointer();
      break;
    case 2:  // hide pointer
      hide_count--;
      update_pointer();
      break;
    case 3:  // position and buttons
      host::backend().input_read(host::Read::Position);
      outregs->x.bx = (uint16_t)m.buttons;
      outregs->x.cx = (uint16_t)m.x;
      outregs->x.dx = (uint16_t)m.y;
      break;
    case 4:  // move pointer
      host::mouse_moved((int16_t)in.x.cx, (int16_t)in.x.dx);
      host::backend().warp_pointer(m.x, m.y);
      break;
    case 5: {  // button press data
      host::backend().input_read(host::Read::Buttons);
      int b = in.x.bx <= 2 ? in.x.bx : 0;
      outregs->x.ax = (uint16_t)m.buttons;
      outregs->x.bx = (uint16_t)m.presses[b];
      outregs->x.cx = (uint16_t)m.press_x[b];
      outregs->x.dx = (uint16_t)m.press_y[b];
      m.presses[b] = 0;
      break;
    }
    case 7:  // horizontal range
      set_range(m.xmin, m.xmax, (int16_t)in.x.cx, (int16_t)in.x.dx, screen::WIDTH - 1);
      update_pointer();
      break;
    case 8:  // vertical range
      set_range(m.ymin, m.ymax, (int16_t)in.x.cx, (int16_t)in.x.dx, screen::HEIGHT - 1);
      update_pointer();
      break;
    default: break;
  }
  return outregs->x.ax;
}

}  // namespace qv
