// The screen holding the display.
#include "toolkit/shown.h"

namespace qv {

int16_t Dump_shown_screen = SHOWN_NONE;

}  // namespace qv
