// Under --record, SIGUSR1 asks for the screen and the state beside the
// recording, taken at the next read and marked in it: a bug report's
// moment, or a test's, that the replay takes again at the same moment.
#include "app/capture_signal.h"

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include "app/state_dump.h"
#include "platform/headless/headless_backend.h"
#include "platform/host/host.h"
#include "platform/host/recorder.h"

namespace qv::app {

namespace {

std::string capture_base;
int captures_taken = 0;

void capture_now(int64_t now) {
  std::string n = std::to_string(++captures_taken), png = capture_base + "." + n + ".png",
              json = capture_base + "." + n + ".json", error;
  if (!headless::write_snapshot(png, error) || !headless::write_dump(json, write_game_state, error))
    std::fprintf(stderr, "quorvane: capture %s: %s\n", n.c_str(), error.c_str());
  host::recorder().captured("snapshot", png, now);
  host::recorder().captured("dump", json, now);
}

}  // namespace

// The signal is taken by a thread of its own, blocked everywhere else: a
// handler run in the game's thread would break off a system call the
// window's X connection was waiting in, which Xlib takes for a lost
// display. Called before the window starts any threads of its own.
void capture_on_signal(const std::string& base) {
  capture_base = base;
  host::set_capture_hook(capture_now);
  static sigset_t wanted;
  sigemptyset(&wanted);
  sigaddset(&wanted, SIGUSR1);
  if (pthread_sigmask(SIG_BLOCK, &wanted, nullptr) != 0) return;
  std::thread([] {
    for (int signal; sigwait(&wanted, &signal) == 0;) host::capture_asked = 1;
  }).detach();
}

}  // namespace qv::app
