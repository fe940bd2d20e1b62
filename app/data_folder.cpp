// Choosing the data folder and finding the installed data.
#include "app/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "frame/frame.h"
#include "scores/save_place.h"

namespace qv::app {

namespace {

std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return "";
}

// ~ for the home folder, where the path is inside it.
std::string shown_path(const std::string& path) {
  std::string home = home_folder();
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  if (home.size() > 1 && path.starts_with(home) && (path.size() == home.size() || path[home.size()] == '/'))
    return std::string("~").append(path, home.size());
  return path;
}

}  // namespace

std::string make_scratch_folder(const std::string& kind) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp ? tmp : "/tmp") + "/quorvane-" + kind + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

DataFolder default_data_folder() {
#ifdef __EMSCRIPTEN__
  // The page keeps its file in the browser's storage, and the node runner
  // beside it in the current folder, as the page's file system has it.
  return {".", ".", "", true};
#else
  auto game_folder = [](std::string base) {
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return (base == "/" ? "" : base) + "/quorvane";
  };
  std::string warning, path;
  // A relative $XDG_DATA_HOME is to be ignored, as the desktop's rule says;
  // one too long to hold the file's name is no better.
  // DEPARTURE: an unusable $XDG_DATA_HOME counts as unset (DEPARTURES.md, Where the files are).
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/' && game_folder(xdg).size() < (size_t)SAVE_FOLDER_MAX)
    path = game_folder(xdg);
  else if (xdg && xdg[0] != '\0')
    warning = std::string("XDG_DATA_HOME is ") + (xdg[0] == '/' ? "too long" : "not an absolute path") +
              ", so it is left aside";
  std::string home = home_folder();
  if (path.empty() && !home.empty() && game_folder(home + "/.local/share").size() < (size_t)SAVE_FOLDER_MAX)
    path = game_folder(home + "/.local/share");
  if (path.empty()) {
    // Nowhere of the user's own: the current folder, as on DOS.
    if (!warning.empty()) warning += "; the best times are kept in the current folder";
    return {".", ".", warning, true};
  }
  DataFolder data{path, shown_path(path), warning, true};
  if (!warning.empty()) data.warning += "; the best times are kept in " + data.shown;

  // DEPARTURE: nothing is written in a home that belongs to another user (DEPARTURES.md, Where the files are).
  // The super-user started with a player's HOME (sudo -E): a folder or file
  // made there would be the super-user's, and lock the player out. The
  // same with the super-user's own HOME and a $XDG_DATA_HOME naming the
  // player's folder (sudo -E keeps it): the nearest folder of the data
  // folder that is there says whose it is.
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  struct stat st;
  std::string theirs;
  if (home.size() > 1 && path.starts_with(home + "/") && stat(home.c_str(), &st) == 0 && st.st_uid != geteuid()) {
    theirs = home;
  } else if (geteuid() == 0) {
    std::string nearest = path;
    while (nearest.size() > 1 && stat(nearest.c_str(), &st) != 0)
      nearest.erase(std::max<size_t>(nearest.rfind('/'), 1));
    if (stat(nearest.c_str(), &st) == 0 && st.st_uid != 0) theirs = nearest;
  }
  if (!theirs.empty()) {
    if (!data.warning.empty()) data.warning += "\nquorvane: ";
    data.warning += theirs +
                    " belongs to another user, so no best time is saved in this run "
                    "(--data-dir DIR keeps them in DIR)";
    data.saves = false;
  }
  return data;
#endif
}

DataFolder named_data_folder(const std::string& folder) {
  if (folder == ".") return {".", ".", "", true};
  return {folder, shown_path(folder), "", true};
}

std::string installed_data_folder() {
#if defined(QV_DATA_FROM_BIN) && !defined(__EMSCRIPTEN__)
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  std::string_view program(exe, (size_t)n);
  std::string folder = std::string(program.substr(0, program.rfind('/') + 1)) + QV_DATA_FROM_BIN;
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
  return folder;
#else
  return "";
#endif
}

bool use_data_folders(const DataFolder& data, const std::string& installed) {
  if (installed.size() >= sizeof Installed_data_folder) return false;
  installed.copy(Installed_data_folder, installed.size());
  Installed_data_folder[installed.size()] = '\0';
  if (!Set_save_folder(data.path.c_str(), data.shown.c_str())) return false;
  if (!data.saves) Refuse_saving();
  return true;
}

}  // namespace qv::app
