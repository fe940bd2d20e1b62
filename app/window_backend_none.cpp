// The wasm build for node runs only headless: there is nothing to show a
// window on.
#include <sys/stat.h>

#include "app/window_backend.h"
#include "platform/host/host.h"

namespace qv::app {

std::unique_ptr<host::Backend> window_backend(bool /*fullscreen*/) {
  host::failure_reason = "this build has no window; run it with --headless";
  return nullptr;
}

// The wasm runtime starts with a umask of 0777, so every file made (the
// best-times file) would have no permissions at all and could not be read
// back; give it the umask a shell would.
void prepare_runtime() { umask(022); }

}  // namespace qv::app
