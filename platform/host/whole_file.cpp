// Writing a dump or snapshot file in one go, with the reason when it fails.
#include "platform/host/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qv::host {

namespace {

bool write_all(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= (size_t)n;
  }
  return true;
}

std::string reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A device or a pipe at the name is written into as it is: it is never
// removed or replaced, whatever happens to the write.
bool write_in_place(const std::string& path, const void* bytes, size_t size, std::string& error) {
  int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = write_all(fd, static_cast<const char*>(bytes), size);
  if (!ok) error = reason("the file could not be written in full");
  if (close(fd) != 0 && ok) {
    error = reason("the file could not be written in full");
    ok = false;
  }
  return ok;
}

}  // namespace

// A plain file (or none yet) is written beside itself and renamed over the
// old one only once complete, so a capture that fails leaves what was there
// as it was. A link is followed to the file it names.
bool write_whole_file(const std::string& path, const void* bytes, size_t size, std::string& error) {
  struct stat st;
  bool exists = stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    error = "it is a directory";
    return false;
  }
  if (exists && !S_ISREG(st.st_mode)) return write_in_place(path, bytes, size, error);

  std::string target = path;
  if (exists) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) target = resolved;
  }
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = folder + "." + base + ".XXXXXX";
  std::vector<char> temp_name(temp.begin(), temp.end());
  temp_name.push_back('\0');

  int fd = mkstemp(temp_name.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  mode_t mode;
  if (exists) {
    mode = st.st_mode & 0777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = write_all(fd, static_cast<const char*>(bytes), size);
  if (!ok) error = reason("the file could not be written in full");
  if (ok && fchmod(fd, mode) != 0) {
    error = reason("the file's mode could not be set");
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    error = reason("the file could not be written in full");
    ok = false;
  }
  if (ok && rename(temp_name.data(), target.c_str()) != 0) {
    error = std::strerror(errno);
    ok = false;
  }
  if (!ok) unlink(temp_name.data());
  return ok;
}

}  // namespace qv::host
