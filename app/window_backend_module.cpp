// The window module's entry points: the SDL window backend, handed to the
// program that opened the module.
#include "app/window_module.h"
#include "platform/sdl/sdl_backend.h"

extern "C" {

const char* qv_window_module_version(void) { return qv::VERSION; }

int qv_window_module_interface(void) { return qv::app::WINDOW_MODULE_INTERFACE; }

qv::host::Backend* qv_window_module_backend(int fullscreen) {
  qv::sdl::Options options;
  options.fullscreen = fullscreen != 0;
  return qv::sdl::make_backend(options).release();
}
}
