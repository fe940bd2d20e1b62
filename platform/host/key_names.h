// The names scripts give keys ("Enter", "F3", "a", "Ctrl+A") and their DOS
// codes, both ways.
#pragma once
#include <string>
#include <string_view>

namespace qv::host {

// False for a name that is no key.
bool key_from_name(std::string_view name, int& code, bool& extended);
// Empty for a code no name has.
std::string key_name(int code, bool extended);

}  // namespace qv::host
