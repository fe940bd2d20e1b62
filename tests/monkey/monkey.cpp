// The monkey's run: the whole game, from start-up to the farewell, played
// again and again inside this process on a virtual clock until the events
// are used up. Every run prints its seed; a broken rule prints the seed,
// the event and the screen, and leaves the dump and a snapshot beside the
// test's folder.
//
// usage: monkey [--seed N] [--events N]
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "app/state_dump.h"
#include "frame/frame.h"
#include "monkey/monkey.h"
#include "platform/headless/headless_backend.h"
#include "platform/host/host.h"
#include "platform/host/virtual_clock.h"
#include "toolkit/buttons.h"
#include "toolkit/screenstore.h"

namespace monkey {

namespace {

namespace host = qv::host;

// The events are used up.
struct Finished {};

// The buttons a random move may aim at.
constexpr int16_t AIMED_BUTTONS[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 21, 22, 23, 24, 25};

}  // namespace

void Monkey::click(int x, int y) {
  move(x, y);
  plan_.push_back({Action::Kind::Down, 0, 0});
  plan_.push_back({Action::Kind::Up, 0, 0});
}

void Monkey::click_button(int number) {
  const int16_t* b = qv::Button[number];
  click((b[0] + b[2]) / 2, (b[1] + b[3]) / 2);
}

void Monkey::at_read(int64_t now) {
  if (now < next_at_) return;
  observe();
  if (done()) throw Finished{};
  if (plan_.empty()) choose();
  Action a = plan_.front();
  plan_.pop_front();
  if (a.kind == Action::Kind::Pause) {
    next_at_ = now + a.a;
    return;
  }
  apply(a);
  static const char* const KIND[] = {"move", "down", "up", "key", "extended key", "pause", "focus"};
  recent_.push_back(std::to_string(now) + " ms, " + screen_ + ": " + KIND[(int)a.kind] + " " + std::to_string(a.a) +
                    (a.kind == Action::Kind::Move ? " " + std::to_string(a.b) : ""));
  if (recent_.size() > 24) recent_.pop_front();
  events_++;
  per_screen_[screen_]++;
  // Mostly quick, now and then slow enough for a clock to tick or a wait
  // of the game's own to run out.
  next_at_ = now + (chance(0.03) ? random(200, 2500) : random(1, 25));
}

void Monkey::observe() {
  std::string text = qv::headless::dump_state(qv::app::write_game_state);
  std::string error;
  Value dump;
  if (!qvtest::json::parse(text, dump, error)) throw Broken("the dump is not JSON: " + error);
  dump_ = std::move(dump);
  screen_ = Screen_of(dump_).name;
  // Now and then the disk refuses a save: QV1.SAV turns read-only for the
  // whole of a name entry, from before its first key.
  bool entry = dump_.has("name_entry");
  if (entry && !in_entry_ && chance(0.25) && access("QV1.SAV", F_OK) == 0 && chmod("QV1.SAV", 0444) == 0) {
    read_only_ = true;
    note("saves refused (QV1.SAV read-only)");
  }
  if (!entry && read_only_) {
    chmod("QV1.SAV", 0644);
    read_only_ = false;
  }
  in_entry_ = entry;
  rules_.check(dump_, presses_, read_only_);
  presses_.clear();
}

void Monkey::choose() {
  if (chance(0.3)) {
    std::vector<Option> options;
    Screen_of(dump_).options(dump_, options);
    // Screens seen least weigh most; one never reached fades as it is tried.
    std::vector<double> weights;
    for (const Option& o : options) {
      double w = o.weight;
      if (o.leads_to) {
        int64_t seen = per_screen_[o.leads_to];
        w /= 1 + seen / 300.0;
        if (seen == 0) w /= 1 + tries_[o.leads_to] / 10.0;
      }
      weights.push_back(w);
    }
    if (!options.empty()) {
      std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
      const Option& o = options[pick(rng_)];
      if (o.leads_to) tries_[o.leads_to]++;
      // A button still held would swallow the plan's clicks.
      for (int b = 0; b < 3; b++)
        if (host::mouse.buttons & (1 << b)) plan_.push_back({Action::Kind::Up, b, 0});
      o.plan(*this);
      if (!plan_.empty()) return;
    }
  }
  random_action();
}

void Monkey::random_action() {
  int r = random(0, 99);
  if (r < 40) {
    if (chance(0.5)) {
      move(random(0, 639), random(0, 349));
    } else {
      const int16_t* b = qv::Button[AIMED_BUTTONS[random(0, (int)std::size(AIMED_BUTTONS) - 1)]];
      move(random(b[0], b[2]), random(b[1], b[3]));
    }
  } else if (r < 60) {
    plan_.push_back({Action::Kind::Down, chance(0.9) ? 0 : random(1, 2), 0});
  } else if (r < 80) {
    // Mostly a button that is down, so that none stays held for long.
    int button = random(0, 2);
    for (int b = 0; b < 3; b++)
      if ((host::mouse.buttons & (1 << b)) && chance(0.8)) button = b;
    plan_.push_back({Action::Kind::Up, button, 0});
  } else if (r < 97) {
    int k = random(0, 9);
    if (k < 5)
      key(random(32, 126));
    else if (k == 5)
      key(13);
    else if (k == 6)
      key(chance(0.5) ? 27 : 8);
    else if (k == 7)
      key(random(1, 255));
    else
      extended_key(random(59, 83));
  } else if (r < 98) {
    pause(random(100, 3000));
  } else {
    // The window goes away a while, and whatever comes meanwhile counts for
    // nothing until it is back.
    plan_.push_back({Action::Kind::Focus, 1, 0});
    for (int n = random(0, 4); n > 0; n--) plan_.push_back({chance(0.5) ? Action::Kind::Down : Action::Kind::Up, 0, 0});
    plan_.push_back({Action::Kind::Pause, random(10, 3000), 0});
    plan_.push_back({Action::Kind::Focus, 0, 0});
  }
}

void Monkey::apply(const Action& a) {
  switch (a.kind) {
    case Action::Kind::Move: host::mouse_moved(a.a, a.b); break;
    case Action::Kind::Down:
      if (host::mouse.buttons == 0) presses_.push_back({host::mouse.x, host::mouse.y});
      host::mouse_button(a.a, true);
      break;
    case Action::Kind::Up: host::mouse_button(a.a, false); break;
    case Action::Kind::Key:
      // Space and Enter click Dizu 9's square under the keys' cursor. Its
      // place is the dump's only once the keys before have been read: until
      // then the monkey holds them back.
      if ((a.a == ' ' || a.a == 13) && dump_.has("dizu9")) {
        if (host::key_waiting()) break;
        if (dump_["dizu9"].has("cursor")) {
          const Value& at = dump_["dizu9"]["cursor"];
          presses_.push_back({84 + 30 * (int)at.array[1].integer(), 32 + 22 * (int)at.array[0].integer()});
        }
      }
      host::push_key(a.a);
      break;
    case Action::Kind::ExtendedKey: host::push_extended_key(a.a); break;
    case Action::Kind::Pause: break;
    case Action::Kind::Focus: host::focus_changed(a.a != 0); break;
  }
}

void Monkey::recent(FILE* out) const {
  std::fprintf(out, "monkey: the last events:\n");
  for (const std::string& e : recent_) std::fprintf(out, "  %s\n", e.c_str());
}

void Monkey::report(FILE* out) const {
  std::fprintf(out, "monkey: %lld events by screen:\n", (long long)events_);
  auto seen = [&](const Screen& s) { return per_screen_.count(s.name) && per_screen_.at(s.name) > 0; };
  for (const Screen& s : Screens())
    if (seen(s)) std::fprintf(out, "  %-14s %8lld\n", s.name, (long long)per_screen_.at(s.name));
  for (const Screen& s : Screens())
    if (!seen(s)) std::fprintf(out, "  %-14s %8s\n", s.name, "never");
  for (const auto& [what, n] : notes_) std::fprintf(out, "  %s: %lld\n", what.c_str(), (long long)n);
  for (const auto& [column, times] : rules_.ranked())
    std::fprintf(out, "  times ranked in column %d: %zu\n", column, times.size());
}

namespace {

class MonkeyBackend : public host::VirtualClockBackend {
 public:
  explicit MonkeyBackend(Monkey& m) : monkey_(m) {}
  bool open(std::string&) override { return true; }
  void input_read(host::Read) override { monkey_.at_read(++now_); }
  void pause(unsigned ms) override { now_ += ms; }
  bool interactive() override { return true; }
  // The monkey never closes the program: ending by itself is a fault.
  void finish(int status) override {
    std::fprintf(stderr, "monkey: the program ended by itself with status %d on screen %s\n", status,
                 monkey_.last_screen().c_str());
    std::_Exit(1);
  }

 private:
  Monkey& monkey_;
};

bool Number_argument(const char* text, uint64_t& out) {
  char* end = nullptr;
  out = std::strtoull(text, &end, 10);
  return end && *end == '\0' && *text != '\0';
}

}  // namespace

}  // namespace monkey

int main(int argc, char** argv) {
  namespace host = qv::host;
  uint64_t seed = (uint64_t)std::time(nullptr) & 0xFFFFFFFF, events = 3000;
  for (int i = 1; i < argc; i++) {
    bool ok = i + 1 < argc;
    if (ok && std::strcmp(argv[i], "--seed") == 0)
      ok = monkey::Number_argument(argv[++i], seed) && seed <= 0xFFFFFFFF;
    else if (ok && std::strcmp(argv[i], "--events") == 0)
      ok = monkey::Number_argument(argv[++i], events);
    else
      ok = false;
    if (!ok) {
      std::fprintf(stderr, "usage: monkey [--seed N] [--events N]\n");
      return 2;
    }
  }
  std::printf("monkey: seed %llu, %llu events\n", (unsigned long long)seed, (unsigned long long)events);
  std::fflush(stdout);

  monkey::Monkey m((uint32_t)seed, (int64_t)events);
  monkey::MonkeyBackend backend(m);
  host::set_backend(&backend);
  int runs = 0;
  try {
    for (;; runs++) {
      host::seed_given = true;
      host::seed_value = (uint32_t)(seed * 7919u + runs);
      qv::main();
      // The farewell holds for a key, a click or five seconds, as the
      // program's own ending does.
      host::clear_keys();
      int64_t start = backend.now_ms();
      while (!host::key_waiting() && host::mouse.buttons == 0 && backend.now_ms() - start < 5000)
        backend.input_read(host::Read::Keyboard);
      std::free(qv::Screenstore);  // start-up obtains it again
      qv::Screenstore = nullptr;
    }
  } catch (const monkey::Finished&) {
  } catch (const monkey::Broken& e) {
    std::fprintf(stderr, "monkey: seed %llu: after event %lld, on screen \"%s\": %s\n", (unsigned long long)seed,
                 (long long)m.events(), m.last_screen().c_str(), e.what());
    std::string error, base = "../monkey-failure-" + std::to_string(seed);
    qv::headless::write_dump(base + ".json", qv::app::write_game_state, error);
    qv::headless::write_snapshot(base + ".png", error);
    std::fprintf(stderr, "monkey: the state is in %s.json and %s.png (beside the run's scratch folder)\n", base.c_str(),
                 base.c_str());
    m.recent(stderr);
    m.report(stderr);
    return 1;
  }
  std::printf("monkey: seed %llu, %d whole games from start-up to farewell\n", (unsigned long long)seed, runs);
  m.report(stdout);
  return 0;
}
