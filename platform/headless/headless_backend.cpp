#include "platform/headless/headless_backend.h"

#include <csignal>
#include <cstdio>

#include "platform/host/event_feed.h"
#include "platform/host/host.h"
#include "platform/host/recorder.h"
#include "platform/host/virtual_clock.h"

namespace qv::headless {

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void on_interrupt(int) { interrupted = 1; }

class HeadlessBackend : public host::VirtualClockBackend {
 public:
  HeadlessBackend(std::unique_ptr<CommandSource> script, StateWriter game_state, const RunSettings& settings)
      : script_(std::move(script)), game_state_(game_state), captures_(settings.captures) {
    start_of_day_ms_ = settings.time_of_day_ms;
  }

  bool open(std::string&) override {
    // DEPARTURE: Ctrl+C, SIGTERM and a hang-up end the run as a close does (DEPARTURES.md, Name entry).
    // That is at the next read or pause.
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
    std::signal(SIGHUP, on_interrupt);
    return true;
  }

  // A read that finds nothing new sleeps, as the window's does: to the next
  // thing due, the script's next command or the next second of the time of
  // day. Any other read is one millisecond.
  void input_read(host::Read what) override {
    if (interrupted) host::close_now();
    int64_t next_second = host::next_second_after(start_of_day_ms_, now_);
    if (feed_.begin_read(what, now_, second(), next_second)) {
      int64_t due = next_due();
      now_ = due < next_second ? due : next_second;
    } else {
      now_ += 1;
    }
    // Ended only by a read that finds nothing left: a read that ran the last
    // captures still returns to the program.
    if (!peek() && (!waiting_ || now_ >= wait_until_) && feed_.empty()) host::close_now();
    step();
    feed_.take(now_, what);
    start_wait_once_taken();
    feed_.end_read(what, now_, second());
  }

  void pause(unsigned ms) override {
    if (interrupted) host::close_now();
    int64_t end = now_ + ms;
    // Everything that falls due inside the pause runs at its own time; input
    // changes at least 1 ms apart, as they would be between reads.
    for (;;) {
      Stop stop = step();
      feed_.take_in_pause(now_);
      start_wait_once_taken();
      if (stop == Stop::Out) break;
      int64_t next = stop == Stop::Waiting ? wait_until_ : now_ + 1;
      if (stop == Stop::Changed && waiting_ && wait_until_ > next) next = wait_until_;
      if (next > end) break;
      now_ = next;
    }
    now_ = end;
  }

  bool interactive() override { return true; }

  // A run that would have ended well says that a capture was lost.
  int exit_status(int status) override { return status == 0 && capture_failed_ ? CAPTURE_FAILED_STATUS : status; }

  // The program is ending: the captures still in the script run, so that a
  // script can take the last screen; everything else is dropped.
  void finish(int) override {
    if (finished_) return;
    finished_ = true;
    for (Command c; take(c);) {
      if (c.kind == Command::Kind::Snapshot || c.kind == Command::Kind::Dump) capture(c);
    }
  }

 private:
  enum class Stop { Changed, Waiting, Out };

  int64_t second() const { return host::second_at(start_of_day_ms_, now_); }

  // When the script next has something to do: the end of the wait under
  // way, or the next read for a command due now, or for the end of the run.
  int64_t next_due() {
    if (waiting_ && wait_until_ > now_) return wait_until_;
    return now_ + 1;
  }

  // Runs the commands due now: the inputs that stand together (with no wait
  // or capture between them, as a recording writes what one read took),
  // up to a wait that is not over, or to the end of the script. Captures
  // run at once, unless inputs came first: then at the next step, once the
  // game has seen them.
  Stop step() {
    if (wait_after_input_ >= 0) return Stop::Changed;  // the feed still holds some of it
    bool pushed = false;
    int run = 0;
    for (;;) {
      if (waiting_) {
        if (now_ < wait_until_) return pushed ? Stop::Changed : Stop::Waiting;
        waiting_ = false;
        anchor_ = wait_until_;
      }
      const Command* next = peek();
      if (!next) return pushed ? Stop::Changed : Stop::Out;
      // A run has its bounds, so that a script of inputs with no waits
      // between them is not all queued at once.
      if (is_input(*next) && run < MAX_RUN) {
        Command c;
        take(c);
        push(c);
        anchor_ = now_;
        pushed = true;
        run++;
        continue;
      }
      if (pushed) {
        // A wait right after an input change counts from the change: from
        // when the feed has handed over all of it.
        if (next->kind == Command::Kind::Wait) {
          wait_after_input_ = next->value;
          ahead_valid_ = false;
        }
        return Stop::Changed;
      }
      Command c;
      take(c);
      if (c.kind == Command::Kind::Wait) {
        start_wait(c.value);
      } else {
        capture(c);
        anchor_ = now_;
      }
    }
  }

  static constexpr int MAX_RUN = 1024;  // far more than one read of a window takes

  static bool is_input(const Command& c) {
    return c.kind != Command::Kind::Wait && c.kind != Command::Kind::Snapshot && c.kind != Command::Kind::Dump;
  }

  // The script is read a command at a time; one may be looked at ahead.
  const Command* peek() {
    if (!ahead_valid_) ahead_valid_ = script_->next(ahead_);
    return ahead_valid_ ? &ahead_ : nullptr;
  }
  bool take(Command& c) {
    if (!peek()) return false;
    c = std::move(ahead_);
    ahead_valid_ = false;
    return true;
  }

  void start_wait_once_taken() {
    if (wait_after_input_ < 0 || !feed_.empty()) return;
    anchor_ = now_;
    start_wait(wait_after_input_);
    wait_after_input_ = -1;
  }

  void start_wait(int64_t ms) {
    waiting_ = true;
    wait_until_ = anchor_ + ms;
  }

  // The script's input, pushed into the feed at the moment it is due (the
  // caller hands it over at once).
  void push(const Command& c) {
    using K = host::Event::Kind;
    switch (c.kind) {
      case Command::Kind::Move: feed_.push({K::Move, c.x, c.y}); break;
      case Command::Kind::Down: feed_.push({K::Down, c.button}); break;
      case Command::Kind::Up: feed_.push({K::Up, c.button}); break;
      case Command::Kind::Key: feed_.push({c.extended ? K::ExtendedKey : K::Key, c.code}); break;
      case Command::Kind::Type:
        for (char ch : c.text) feed_.push({K::Key, (unsigned char)ch});
        break;
      case Command::Kind::Focus: feed_.push({K::Focus, c.away ? 1 : 0}); break;
      case Command::Kind::Close: feed_.push({K::Close}); break;
      default: break;
    }
  }

  // A capture that cannot be written is reported and the run goes on; it
  // ends with CAPTURE_FAILED_STATUS.
  void capture(const Command& c) {
    if (!captures_) return;
    // A recording takes it at the same moment, for a replay to compare.
    host::recorder().captured(c.kind == Command::Kind::Snapshot ? "snapshot" : "dump", c.path, now_);
    std::string error;
    bool ok =
        c.kind == Command::Kind::Snapshot ? write_snapshot(c.path, error) : write_dump(c.path, game_state_, error);
    if (!ok) capture_failed_ = true;
    if (!ok)
      std::fprintf(stderr, "quorvane: script line %d: %s %s: %s\n", c.line,
                   c.kind == Command::Kind::Snapshot ? "snapshot" : "dump", c.path.c_str(), error.c_str());
  }

  std::unique_ptr<CommandSource> script_;
  Command ahead_;
  bool ahead_valid_ = false;
  host::EventFeed feed_{host::Source::Script};
  StateWriter game_state_;
  bool captures_;
  int64_t anchor_ = 0;  // when the last command ran (or the last wait ended)
  bool waiting_ = false;
  int64_t wait_until_ = 0;
  int64_t wait_after_input_ = -1;  // a wait to start once the feed has handed the inputs before it over
  bool finished_ = false;
  bool capture_failed_ = false;
};

}  // namespace

std::unique_ptr<host::Backend> make_backend(std::unique_ptr<CommandSource> script, StateWriter game_state,
                                            RunSettings settings) {
  return std::make_unique<HeadlessBackend>(std::move(script), game_state, settings);
}

std::unique_ptr<host::Backend> make_backend(Script script, StateWriter game_state, RunSettings settings) {
  return make_backend(commands_of(std::move(script)), game_state, settings);
}

}  // namespace qv::headless
