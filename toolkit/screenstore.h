// The buffer the instruction pages save the screen area they cover into:
// obtained once by start-up, never released.
#pragma once

namespace qv {

// Saves (119,59)-(521,261), the kit's image of 403 x 203 pixels at 16 colours.
constexpr unsigned SCREENSTORE_SIZE = 41418;

extern unsigned char* Screenstore;  // null until start-up has obtained it

}  // namespace qv
