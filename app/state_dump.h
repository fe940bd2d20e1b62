// The game's part of the headless runner's state dump.
#pragma once
#include "platform/headless/json_writer.h"

namespace qv::app {

// game, clock [minutes, seconds] and hi_score; each puzzle adds its own.
void write_game_state(headless::JsonWriter& out);

}  // namespace qv::app
