// The mouse wrappers round interrupt 33h, and the keyboard's getkey.
#pragma once
#include <cstdint>

#include "toolkit/kit.h"

namespace qv {

extern union Registers m_inregs, m_outregs;
extern int16_t mse_xin, mse_yin;  // position read by the last m_readloc

int16_t m_showcur(void);
int16_t m_hidecur(void);
int16_t m_readloc(void);  // button state; sets mse_xin, mse_yin
int16_t m_setloc(int16_t x, int16_t y);
int16_t m_keyprs(int16_t button);  // button state of all buttons
int16_t getkey(void);              // 1..255, or 256 + second code

}  // namespace qv
