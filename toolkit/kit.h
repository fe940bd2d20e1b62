// Everything the game draws and reads through: the graphics kit, the console
// runtime and the mouse driver's interrupt.
#pragma once
#include <cstdint>

#include "platform/console/console.h"
#include "platform/kit/graphics.h"
#include "platform/mouse/interrupt.h"
