// A run of the game on a backend, from start-up to the farewell, recorded.
#pragma once
#include <memory>
#include <string>

#include "platform/host/backend.h"

namespace qv::app {

// Plays the game on `backend` and ends the program. Every game is recorded
// in memory (the kept replays come from it); with a path, the whole run is
// also written there as it goes (a file that cannot be made ends the
// program with status 2).
// A name is being typed for the best times: the backends treat the keys
// differently then (a held key repeats, the page opens its keyboard).
bool taking_name();

[[noreturn]] void run_game(std::unique_ptr<host::Backend> backend, const std::string& record_path);

}  // namespace qv::app
