// The wasm build for node runs only headless: there is nothing to show a
// window on.
#include "app/window_backend.h"
#include "platform/host/host.h"

namespace qv::app {

std::unique_ptr<host::Backend> window_backend(bool /*fullscreen*/) {
  host::failure_reason = "this build has no window; run it with --headless";
  return nullptr;
}

}  // namespace qv::app
