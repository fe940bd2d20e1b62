// What the program and its window module agree on: the module's entry
// points, and the build they must both come from.
#pragma once
#include "frame/version.h"

namespace qv::host {
class Backend;
}

namespace qv::app {
// Raised whenever what the module takes from the program, or gives it,
// changes: the module reaches into the program's own platform layer (the
// screen, the input state, the clock), so one of another build cannot be
// used.
inline constexpr int WINDOW_MODULE_INTERFACE = 1;
}  // namespace qv::app

extern "C" {
// The game's version and the interface the module was built for.
const char* qv_window_module_version(void);
int qv_window_module_interface(void);
// A new window backend, not yet open; the program owns it.
qv::host::Backend* qv_window_module_backend(int fullscreen);
}
