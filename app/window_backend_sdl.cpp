// The native build plays in an SDL window drawn by a module that the program
// opens only when it is to show a window, so that a headless run never
// loads SDL or the graphics libraries behind it. The module lies beside the
// program in the build tree, and at QV_MODULE_FROM_BIN from the program's
// folder when installed; QV_MODULE_DIR, where it was to be installed, is the
// last place looked.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/window_backend.h"
#include "app/window_module.h"
#include "platform/host/host.h"

#ifndef QV_MODULE_NAME
#define QV_MODULE_NAME "quorvane-sdl.so"
#endif
#ifndef QV_MODULE_FROM_BIN
#define QV_MODULE_FROM_BIN "../lib/quorvane"
#endif
#ifndef QV_MODULE_DIR
#define QV_MODULE_DIR "/usr/local/lib/quorvane"
#endif

namespace qv::app {

namespace {

const char* const MODULE_HINT = "; without it, try --headless with a script";

// Where a window cannot be had, start-up still runs up to opening the
// display, which then fails with the reason: the usual "Graphics problem...".
class NoWindow : public host::Backend {
 public:
  explicit NoWindow(std::string reason) : reason_(std::move(reason)) {}
  bool open(std::string& reason) override {
    reason = reason_;
    return false;
  }
  void input_read(host::Read /*what*/) override {}
  void pause(unsigned ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  int64_t now_ms() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  host::TimeOfDay time_of_day() override {
    std::time_t secs = std::time(nullptr);
    std::tm local{};
    localtime_r(&secs, &local);
    return host::TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, 0};
  }
  int64_t start_of_day_ms() override { return 0; }  // nothing is played here
  int64_t calendar_time() override { return (int64_t)std::time(nullptr); }
  bool interactive() override { return false; }

 private:
  std::string reason_;
};

// The folder of the running program, with its final '/'; empty if unknown.
std::string program_folder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  std::string p(path, (size_t)n);
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "" : p.substr(0, slash + 1);
}

bool readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// The window module's path, or empty with the reason.
std::string find_module(std::string& reason) {
  std::string folder = program_folder(), looked;
  std::string places[3] = {folder + QV_MODULE_NAME, folder + QV_MODULE_FROM_BIN "/" QV_MODULE_NAME,
                           QV_MODULE_DIR "/" QV_MODULE_NAME};
  std::vector<std::string> tried;
  // Unless the program's own folder is known, only the configured one.
  for (int i = folder.empty() ? 2 : 0; i < 3; i++) {
    // The installed program's way to the module leads to the configured
    // folder itself: one place, named once, without the "..".
    std::error_code error;
    std::string place = std::filesystem::weakly_canonical(places[i], error).string();
    if (error) place = places[i];
    if (std::find(tried.begin(), tried.end(), place) != tried.end()) continue;
    tried.push_back(place);
    if (readable(place)) return place;
    looked += (looked.empty() ? "" : ", ") + place;
  }
  reason = "the window module " QV_MODULE_NAME " is missing (looked for " + looked + ")";
  return "";
}

host::Backend* load_module(bool fullscreen, std::string& reason) {
  std::string path = find_module(reason);
  if (path.empty()) return nullptr;
  // Never closed: the backend's code lives in it until the program ends.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    reason = "the window module cannot be loaded: " + std::string(why ? why : path);
    return nullptr;
  }
  auto version = (const char* (*)(void))dlsym(module, "qv_window_module_version");
  auto interface = (int (*)(void))dlsym(module, "qv_window_module_interface");
  auto make = (host::Backend * (*)(int)) dlsym(module, "qv_window_module_backend");
  if (!version || !interface || !make) {
    reason = "the window module " + path + " is not Quorvane's (it lacks its entry points)";
    return nullptr;
  }
  if (std::strcmp(version(), VERSION) != 0 || interface() != WINDOW_MODULE_INTERFACE) {
    reason = "the window module " + path + " is from another build (version " + version() + ", interface " +
             std::to_string(interface()) + "; this program is version " + VERSION + ", interface " +
             std::to_string(WINDOW_MODULE_INTERFACE) + ")";
    return nullptr;
  }
  host::Backend* backend = make(fullscreen ? 1 : 0);
  if (!backend) reason = "the window module " + path + " made no window backend";
  return backend;
}

}  // namespace

std::unique_ptr<host::Backend> window_backend(bool fullscreen) {
  std::string reason;
  if (host::Backend* backend = load_module(fullscreen, reason)) return std::unique_ptr<host::Backend>(backend);
  return std::make_unique<NoWindow>(reason + MODULE_HINT);
}

void prepare_runtime() {}

}  // namespace qv::app
