// A recording is a new file, written from the start: at the best times'
// name, or the script's, it would cost them before the game began. Plain
// strings, not std::filesystem: the page's build links this file too.
#include "app/record_target.h"

#include <sys/stat.h>

#include "scores/save_place.h"

namespace qv::app {

namespace {

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// "a/b/c.txt": "a/b" and "c.txt"; "c.txt": "." and "c.txt".
std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}
std::string name_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string record_target_refused(const std::string& record, const std::string& script) {
  if (!script.empty() && same_file(record, script)) return "--record names the script it would replace";
  std::string data = Save_folder(), times = Save_file();
  // The times by another name for the same file (a link, a folder that
  // ignores case), or by their own name before the first save.
  if (same_file(record, times) || (same_file(folder_of(record), data) && name_of(record) == name_of(times)))
    return "--record names the best-times file " + times;
  if (same_file(folder_of(record), data + "/replays"))
    return "--record names a file among the kept replays; record somewhere else";
  return {};
}

}  // namespace qv::app
