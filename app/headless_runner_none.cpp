// The page has no headless runner and verifies no replays: its command line
// never asks for them (the node build, quorvane_node.js, is the wasm
// headless runner), and leaving them out keeps the page's wasm smaller.
#include <cstdio>
#include <cstdlib>

#include "app/capture_signal.h"
#include "app/headless_runner.h"
#include "app/verify.h"
#include "app/watch_replay.h"

namespace qv::app {

std::unique_ptr<host::Backend> headless_runner(const std::string&, bool, const RunChoices&) {
  std::fputs("quorvane: the page has no headless runner\n", stderr);
  std::exit(2);
}

void capture_on_signal(const std::string&) {}  // the page has no signals to take

std::unique_ptr<host::Backend> watch_replay(const std::string&, bool, const std::string&) {
  std::fputs("quorvane: the page cannot play a replay; the program can\n", stderr);
  std::exit(2);
}

int verify_replays(const std::vector<std::string>&, const std::string&) {
  std::fputs("quorvane: the page cannot verify replays; the program can\n", stderr);
  return 2;
}

}  // namespace qv::app
