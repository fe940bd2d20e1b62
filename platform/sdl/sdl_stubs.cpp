// Placeholder until the window backend lands; the owner deletes this file.
#include "platform/sdl/sdl_backend.h"
namespace qv::sdl {
std::unique_ptr<host::Backend> make_backend(const Options&) { return nullptr; }
}  // namespace qv::sdl
