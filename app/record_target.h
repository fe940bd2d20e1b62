// Where --record may write: never over what the run reads or keeps.
#pragma once
#include <string>

namespace qv::app {

// Why the recording may not go to `record` (the data folder's best times,
// the script being played, or the folder of the kept replays), or "" when
// it may. `script` is "" when no script is played.
std::string record_target_refused(const std::string& record, const std::string& script);

}  // namespace qv::app
