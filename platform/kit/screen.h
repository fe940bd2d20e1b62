// Moved to platform/screen/screen.h (the screen is shared by the kit, the
// console, the mouse driver and the backends); kept so older includes build.
#pragma once
#include "platform/screen/screen.h"
