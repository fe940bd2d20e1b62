// The backend that shows the game to a player: the SDL window natively, the
// canvas of a web page in the browser build. Null, with host::failure_reason
// set, when this build has none or it cannot start.
#pragma once
#include <memory>

#include "platform/host/backend.h"

namespace qv::app {

std::unique_ptr<host::Backend> window_backend(bool fullscreen);

// What this build's runtime needs before anything runs, in either mode.
void prepare_runtime();

}  // namespace qv::app
