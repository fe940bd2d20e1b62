// The monkey player: random mouse moves, presses, releases, clicks and keys
// across every screen of the game, run inside this process on a virtual
// clock, steered now and then towards screens it has seen least, with the
// rules the state dump shows checked after every event.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "headless_json.h"

namespace monkey {

using qvtest::json::Value;

// One input change (or a pause of the monkey's own, which is no event).
struct Action {
  enum class Kind { Move, Down, Up, Key, ExtendedKey, Pause, Focus } kind = Kind::Move;
  int a = 0, b = 0;  // Move: x, y; Down, Up: button; keys: code; Pause: ms; Focus: 1 away, 0 back
};

class Monkey;

// Something purposeful to do on a screen, and the screen it should lead to
// (nullptr: anywhere). Steering prefers options towards screens seen least.
struct Option {
  const char* leads_to;
  double weight;
  std::function<void(Monkey&)> plan;
};

// A screen the monkey knows: how the dump shows it, and what it can do
// there. The first screen in the table that matches a dump is the one.
struct Screen {
  const char* name;
  bool (*is)(const Value& dump);
  void (*options)(const Value& dump, std::vector<Option>& out);
};
const std::vector<Screen>& Screens();
const Screen& Screen_of(const Value& dump);

// A rule the dump broke.
struct Broken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A press as the game sees one: a button going down while none is, judged
// where the pointer was.
struct Press {
  int x, y;
};

// The rules, checked on each dump with what happened since the last one.
class Rules {
 public:
  // read_only: QV1.SAV has been made read-only for this name entry.
  void check(const Value& dump, const std::vector<Press>& presses, bool read_only);
  const std::map<int, std::vector<int>>& ranked() const { return ranked_; }

 private:
  void clock(const Value& dump);
  void scores(const Value& dump, bool read_only);
  void dari8(const Value& dump);
  void dizu9(const Value& dump, const std::vector<Press>& presses);
  void vuzo10(const Value& dump);

  int game_ = 0;
  int clock_seconds_ = 0;
  bool was_paused_ = false;
  std::map<int, std::vector<int>> ranked_;  // column: every time ranked so far
  bool entry_seen_ = false;
  int pending_column_ = -1, pending_time_ = 0;  // the place being named
  // A save refused: the file as it stood, whether the player was told, and
  // whether the file still lacks the time until a later save writes it.
  bool blocked_ = false, told_ = false, stale_ = false, ended_ = false;
  std::vector<unsigned char> kept_file_;
  std::vector<std::pair<int, int>> unsaved_;  // column, time: gone when the program ends
  // Dizu 9: the values and marks last seen in play, and presses since then.
  bool nine_on_ = false;
  std::vector<std::vector<int>> nine_values_, nine_marks_;
  std::vector<Press> nine_presses_;
  // Vuzo 10: the generated arrangement, ring by ring, slot 1 first.
  bool dial_on_ = false;
  std::vector<std::vector<int>> dial_reference_;
};

class Monkey {
 public:
  Monkey(uint32_t seed, int64_t events) : rng_(seed), budget_(events) {}

  // Called at every input read of the game, at virtual time now.
  void at_read(int64_t now);
  bool done() const { return events_ >= budget_; }
  int64_t events() const { return events_; }
  void report(FILE* out) const;

  // What options plan with.
  int random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  void move(int x, int y) { plan_.push_back({Action::Kind::Move, x, y}); }
  void click(int x, int y);
  void click_button(int number);  // in the middle of the button
  void key(int code) { plan_.push_back({Action::Kind::Key, code, 0}); }
  void extended_key(int code) { plan_.push_back({Action::Kind::ExtendedKey, code, 0}); }
  void pause(int ms) { plan_.push_back({Action::Kind::Pause, ms, 0}); }
  void note(const std::string& what) { notes_[what]++; }

  std::string last_screen() const { return screen_; }
  // The last events, oldest first, for a failure's report.
  void recent(FILE* out) const;

 private:
  void observe();
  void choose();
  void random_action();
  void apply(const Action& a);

  std::mt19937 rng_;
  int64_t budget_;
  int64_t events_ = 0;
  int64_t next_at_ = 0;
  std::deque<Action> plan_;
  std::string screen_ = "start-up";
  Value dump_;
  Rules rules_;
  std::vector<Press> presses_;
  std::map<std::string, int64_t> per_screen_;
  std::map<std::string, int64_t> tries_;  // steering towards a screen
  std::map<std::string, int64_t> notes_;
  std::deque<std::string> recent_;
  bool in_entry_ = false, read_only_ = false;
};

}  // namespace monkey
