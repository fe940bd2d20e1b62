// --replay: the headless runner plays the recording, and a window shows the
// game as it goes, held to the real clock.
#include "app/watch_replay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/data_folder.h"
#include "app/headless_runner.h"
#include "app/window_backend.h"

namespace qv::app {

namespace {

// The runner's reads and pauses go on at once; after each, the window
// shows the game until the real clock has caught up with the game's.
class WatchedReplay : public host::Backend {
 public:
  WatchedReplay(std::unique_ptr<host::Backend> runner, std::unique_ptr<host::Backend> window)
      : runner_(std::move(runner)), window_(std::move(window)) {}

  bool open(std::string& reason) override { return window_->open(reason) && runner_->open(reason); }
  void input_read(host::Read what) override {
    runner_->input_read(what);
    window_->show_until(runner_->now_ms());
  }
  void pause(unsigned ms) override {
    runner_->pause(ms);
    window_->show_until(runner_->now_ms());
  }
  int64_t now_ms() override { return runner_->now_ms(); }
  int64_t start_of_day_ms() override { return runner_->start_of_day_ms(); }
  host::TimeOfDay time_of_day() override { return runner_->time_of_day(); }
  int64_t calendar_time() override { return runner_->calendar_time(); }
  bool interactive() override { return true; }
  void finish(int status) override {
    runner_->finish(status);
    window_->finish(status);
  }
  int exit_status(int status) override { return runner_->exit_status(status); }

 private:
  std::unique_ptr<host::Backend> runner_, window_;
};

std::string scratch;
void remove_scratch() {
  std::error_code ignored;
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
}

}  // namespace

std::unique_ptr<host::Backend> watch_replay(const std::string& recording, bool fullscreen,
                                            const std::string& installed_data) {
  // DEPARTURE: a replay watched in the window saves nothing (DEPARTURES.md, Replays).
  // Without a scratch folder the replay would play against the player's
  // own times, and save the time it ranks among them.
  auto refuse = [](const char* why) {
    std::fprintf(stderr, "quorvane: --replay: cannot make a scratch folder for its times: %s\n", why);
    std::exit(1);
  };
  scratch = make_scratch_folder("replay");
  if (scratch.empty()) refuse(std::strerror(errno));
  std::atexit(remove_scratch);
  if (!use_data_folders(named_data_folder(scratch), installed_data)) refuse("the name is too long");
  std::unique_ptr<host::Backend> window = window_backend(fullscreen);
  if (!window) return nullptr;
  RunChoices choices;
  choices.captures = false;
  return std::make_unique<WatchedReplay>(headless_runner(recording, true, choices), std::move(window));
}

}  // namespace qv::app
