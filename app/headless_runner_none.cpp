// The page has no headless runner: its command line never asks for one
// (the node build, quorvane_node.js, is the wasm headless runner), and
// leaving it out keeps the page's wasm smaller.
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"

namespace qv::headless {

ParseResult load_script(const std::string&) {
  ParseResult r;
  r.errors.push_back({0, "the page has no headless runner"});
  return r;
}

std::unique_ptr<host::Backend> make_backend(Script, StateWriter) { return nullptr; }

}  // namespace qv::headless
