// --replay: a recording played in the window at its own pace.
#pragma once
#include <memory>
#include <string>

#include "platform/host/backend.h"

namespace qv::app {

// The headless runner on the recording, shown in a window and held to the
// real clock: the pointer moves as it was moved, nothing is saved anywhere
// (a scratch data folder, removed at the end), the recording's snapshot and
// dump lines are skipped, and a key or a close ends it. Null, with
// host::failure_reason set, when no window can be had; a bad recording
// ends the program with status 2.
std::unique_ptr<host::Backend> watch_replay(const std::string& recording, bool fullscreen,
                                            const std::string& installed_data);

}  // namespace qv::app
