// --verify: replaying recordings headless, each against a scratch data
// folder, and saying what each proves.
#pragma once
#include <string>
#include <vector>

namespace qv::app {

// One line for each file ("replay.txt: Dizu 9, 0:04, ALI: verified", or
// why not); 0 when every file ends in the ranked times it claims, 1 when
// any does not.
int verify_replays(const std::vector<std::string>& files, const std::string& installed_data);

}  // namespace qv::app
