// The browser backend: the page's canvas, its mouse and keyboard, and the
// browser's clock. Built only with emscripten (under ASYNCIFY, so that the
// game's waiting loops can give the browser its turn).
#pragma once
#include <memory>

#include "platform/host/backend.h"

namespace qv::web {

// What the page asks of the game, now.
struct GameState {
  bool (*text_entry)();  // taking a typed name (the page has a phone show its keyboard)
  int (*aim_rows)();     // rows from the top that are a board waiting for a press (a finger
                         // aims there through the page's loupe), 0 when none
  bool (*in_puzzle)();   // a puzzle is being played (a new build of the page waits meanwhile)
};

// saved_file: the best-times file, kept in the browser's storage across
// visits.
std::unique_ptr<host::Backend> make_backend(const char* saved_file, const GameState& game);

}  // namespace qv::web
