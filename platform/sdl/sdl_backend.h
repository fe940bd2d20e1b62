// The SDL2 window backend.
#pragma once
#include <memory>

#include "platform/host/backend.h"

namespace qv::sdl {

struct Options {
  bool fullscreen = false;
};

std::unique_ptr<host::Backend> make_backend(const Options& options);

}  // namespace qv::sdl
