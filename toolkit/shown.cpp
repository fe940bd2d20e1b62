// The screen holding the display.
#include "toolkit/shown.h"

namespace qv {

int16_t Shown_screen = SHOWN_NONE;

}  // namespace qv
