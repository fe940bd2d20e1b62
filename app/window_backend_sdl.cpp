// The native build plays in an SDL window.
#include "app/window_backend.h"
#include "platform/sdl/sdl_backend.h"

namespace qv::app {

std::unique_ptr<host::Backend> window_backend(bool fullscreen) {
  sdl::Options window;
  window.fullscreen = fullscreen;
  return sdl::make_backend(window);
}

void prepare_runtime() {}

}  // namespace qv::app
