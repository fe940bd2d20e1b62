// The mouse driver, reached as on DOS through software interrupt 33h with
// the 8086 register blocks.
#pragma once
#include <cstdint>

namespace qv {

struct WordRegisters {
  uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct ByteRegisters {
  uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
union Registers {
  WordRegisters x;
  ByteRegisters h;
};

// Only interrupt 0x33 is answered; any other leaves *out a copy of *in.
int int86(int intno, union Registers* inregs, union Registers* outregs);

}  // namespace qv
