// Writing a dump or snapshot file in one go.
#pragma once
#include <cstddef>
#include <string>

namespace qv::host {

// Creates or replaces path with size bytes. False with a reason when the
// file cannot be opened or not all of it reached the disk.
bool write_whole_file(const std::string& path, const void* bytes, size_t size, std::string& error);

}  // namespace qv::host
