// Kept for code written before the shared state moved to toolkit/: include
// toolkit/game.h or toolkit/screenstore.h directly instead.
#pragma once
#include "toolkit/game.h"
#include "toolkit/screenstore.h"
