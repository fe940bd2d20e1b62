// The mouse driver, reached as on DOS through software interrupt 33h with
// the 8086 register blocks.
#pragma once
#include <cstdint>

namespace qv {

struct WORDREGS {
  uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
  uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
  WORDREGS x;
  BYTEREGS h;
};

// Only interrupt 0x33 is answered; any other leaves *out a copy of *in.
int int86(int intno, union REGS* inregs, union REGS* outregs);

}  // namespace qv
