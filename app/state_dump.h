// The game's part of the headless runner's state dump.
#pragma once
#include "dump/json_writer.h"

namespace qv::app {

// game, clock [minutes, seconds] and hi_score; each puzzle adds its own.
void write_game_state(dump::JsonWriter& out);

}  // namespace qv::app
