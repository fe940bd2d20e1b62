// Under --record, SIGUSR1 asks for the screen and the state, marked in the
// recording so that its replay takes them at the same moment.
#pragma once
#include <string>

namespace qv::app {

// From now on SIGUSR1 writes "BASE.1.png" and "BASE.1.json" (then .2, ...)
// at the game's next read, and the recording says so.
void capture_on_signal(const std::string& base);

}  // namespace qv::app
