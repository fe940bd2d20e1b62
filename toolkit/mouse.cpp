/*
 * Mouse requests share one pair of register sets: arguments go into m_inregs before mouse_call,
 * and results are read from m_outregs before another call overwrites them.
 */
#include "toolkit/mouse.h"

namespace qv {

union Registers m_inregs, m_outregs;
int16_t mse_xin, mse_yin;

static void mouse_call(uint16_t function) {
  // Only ax is set here; bx, cx and dx keep what earlier calls left.
  m_inregs.x.ax = function;
  int86(0x33, &m_inregs, &m_outregs);
}

int16_t m_showcur(void) {
  mouse_call(1);
  return 0;
}

int16_t m_hidecur(void) {
  mouse_call(2);
  return 0;
}

int16_t m_readloc(void) {
  mouse_call(3);
  mse_xin = (int16_t)m_outregs.x.cx;
  mse_yin = (int16_t)m_outregs.x.dx;
  return (int16_t)m_outregs.x.bx;
}

int16_t m_setloc(int16_t x, int16_t y) {
  m_inregs.x.cx = (uint16_t)x;
  m_inregs.x.dx = (uint16_t)y;
  mouse_call(4);
  return 0;
}

int16_t m_keyprs(int16_t button) {
  m_inregs.x.bx = (uint16_t)button;
  mouse_call(5);
  return (int16_t)m_outregs.x.ax;
}

int16_t getkey(void) {
  int k = getch();
  // Zero announces a second code: 0 then 72 gives 328.
  if (k == 0) k = 256 + getch();
  return (int16_t)k;
}

}  // namespace qv
