// What the program and its window module agree on: the module's two entry
// points and the build they must both come from.
#pragma once

#ifndef QV_VERSION
#define QV_VERSION "1.1"
#endif

namespace qv::host {
class Backend;
}

// The module reaches into the program's own platform layer (the screen, the
// input state, the clock), so a module of another build cannot be used.
#define QV_WINDOW_MODULE_BUILD "quorvane " QV_VERSION " window module, backend interface 1"

extern "C" {
// The build the module was made for, QV_WINDOW_MODULE_BUILD.
extern const char qv_window_module_build[];
// A new window backend, not yet open; the program owns it.
qv::host::Backend* qv_window_module_backend(int fullscreen);
}
