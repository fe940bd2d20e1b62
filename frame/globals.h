// Program-wide state owned by start-up.
#pragma once
#include <cstdint>

#include "toolkit/game.h"

namespace qv {

extern unsigned char* Screenstore; // saves (119,59)-(521,261) under the help pages

constexpr unsigned SCREENSTORE_SIZE = 41418;

}  // namespace qv
