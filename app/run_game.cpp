// A run of the game on a backend, from start-up to the farewell, recorded.
#include "app/run_game.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/capture_signal.h"
#include "frame/frame.h"
#include "frame/version.h"
#include "platform/host/host.h"
#include "platform/host/recorder.h"
#include "scores/name_entry.h"

namespace qv::app {

namespace {

// Lives to the end of the run: end_program leaves through exit().
std::unique_ptr<host::Backend> running;

// DEPARTURE: every game is recorded, and --record writes it down (DEPARTURES.md, Replays).
void start_recording(const std::string& path) {
  host::RecordingStart start;
  start.version = qv::VERSION;
  start.seed = host::seed_value;
  start.dos = host::dos;
  start.dos_clock = host::dos_clock;
  start.no_mouse = !host::mouse.present;
  start.start_of_day_ms = host::backend().start_of_day_ms();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  start.started = when;
  host::recorder().start(start);
  std::string error;
  if (path.empty()) return;
  if (!host::recorder().write_to(path, error)) {
    std::fprintf(stderr, "quorvane: cannot write the recording %s: %s\n", path.c_str(), error.c_str());
    std::exit(2);
  }
  capture_on_signal(path);
}

// The farewell stays up until a key, a click, a close or five seconds.
// DEPARTURE: the farewell stays up to five seconds and goes to standard output (DEPARTURES.md, Today's machines).
void hold_farewell() {
  host::clear_keys();
  host::Backend& b = host::backend();
  int64_t start = b.now_ms();
  const int64_t hold_ms = host::scaled_pause(5000);
  while (!host::key_waiting() && host::mouse.buttons == 0 && b.now_ms() - start < hold_ms)
    b.input_read(host::Read::Buttons);
}

}  // namespace

bool taking_name() { return Entry_phase == ENTRY_TYPING; }

void run_game(std::unique_ptr<host::Backend> backend, const std::string& record_path) {
  running = std::move(backend);
  host::set_backend(running.get());
  host::taking_text = taking_name;
  start_recording(record_path);
  qv::main();
  // As the DOS screen stayed in the console when the game ended.
  host::echo_text_screen();
  hold_farewell();
  host::end_program(0);
}

}  // namespace qv::app
