// The page has no headless runner: its command line never asks for one
// (the node build, quorvane_node.js, is the wasm headless runner), and
// leaving it out keeps the page's wasm smaller.
#include <cstdio>
#include <cstdlib>

#include "app/headless_runner.h"

namespace qv::app {

std::unique_ptr<host::Backend> headless_runner(const std::string&, bool, const RunChoices&) {
  std::fputs("quorvane: the page has no headless runner\n", stderr);
  std::exit(2);
}

}  // namespace qv::app
