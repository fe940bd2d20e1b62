// Writing a dump or snapshot file in one go, with the reason when it fails.
#include "platform/host/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qv::host {

bool write_whole_file(const std::string& path, const void* bytes, size_t size, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes, 1, size, f) == size;
  if (std::fclose(f) != 0) ok = false;
  if (!ok) error = "the file could not be written in full";
  return ok;
}

}  // namespace qv::host
