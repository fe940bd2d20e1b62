// The browser backend: the page's canvas, its mouse and keyboard, and the
// browser's clock. Built only with emscripten (under ASYNCIFY, so that the
// game's waiting loops can give the browser its turn).
#pragma once
#include <memory>

#include "platform/host/backend.h"

namespace qv::web {

// saved_file: the best-times file, kept in the browser's storage across
// visits. text_entry: whether the game is taking a typed name now (the page
// then has a phone show its keyboard). aim_rows: how many rows from the top
// of the page are a board waiting for a press now (a finger aims there
// through the page's loupe), 0 when none.
std::unique_ptr<host::Backend> make_backend(const char* saved_file, bool (*text_entry)(), int (*aim_rows)());

}  // namespace qv::web
