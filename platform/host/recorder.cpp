// Writing the game down as it is played: the header, each input change at
// its time, the waits a replay's sleeping reads must wake at, the ranked
// times; and the replay of the last game since the menu, for keeping.
#include "platform/host/recorder.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "platform/host/host.h"
#include "platform/host/key_names.h"
#include "platform/host/virtual_clock.h"

namespace qv::host {

namespace {

constexpr const char* GAME_WORDS[3] = {"dari8", "dizu9", "vuzo10"};
constexpr const char* BUTTON_WORDS[3] = {"", " right", " middle"};

std::string time_of_day_text(int64_t ms) {
  ms %= DAY_MS;
  if (ms < 0) ms += DAY_MS;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", (int)(ms / 3600000), (int)(ms / 60000 % 60),
                (int)(ms / 1000 % 60), (int)(ms % 1000));
  return text;
}

// The name goes as typed, the rest of the line (none: nothing after the time).
std::string ranked_line(int column, int time, const char* name) {
  std::string line = std::string("ranked ") + ranked_game_word(column) + " " + ranked_time_text(time);
  if (*name) line += std::string(" ") + name;
  return line;
}

}  // namespace

const char* ranked_game_word(int column) { return column >= 0 && column < 3 ? GAME_WORDS[column] : "?"; }

std::string ranked_time_text(int time) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", time / 100, time % 100);
  return text;
}

Recorder& recorder() {
  static Recorder one;
  return one;
}

std::string event_line(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Move: return "move " + std::to_string(e.a) + " " + std::to_string(e.b);
    case Event::Kind::Down:
    case Event::Kind::Up:
      if (e.a < 0 || e.a > 2) return {};
      return std::string(e.kind == Event::Kind::Down ? "down" : "up") + BUTTON_WORDS[e.a];
    case Event::Kind::Key:
    case Event::Kind::ExtendedKey: {
      std::string name = key_name(e.a, e.kind == Event::Kind::ExtendedKey);
      return name.empty() ? std::string() : "key " + name;
    }
    case Event::Kind::Focus: return e.a ? "focus out" : "focus in";
    case Event::Kind::Close: return "close";
  }
  return {};
}

// The options of the run that a replay must have too.
std::string Recorder::option_lines() const {
  std::string out;
  if (start_.dos) out += "option --dos\n";
  if (start_.dos_clock && !start_.dos) out += "option --dos-clock\n";
  if (start_.no_mouse) out += "option --no-mouse\n";
  if (pause_scale != 1.0) {
    char share[64];
    std::snprintf(share, sizeof share, "option --test-pause-scale %.17g\n", pause_scale);
    out += share;
  }
  return out;
}

void Recorder::start(const RecordingStart& start) {
  start_ = start;
  started_ = true;
}

bool Recorder::write_to(const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  whole_.file = f;
  whole_.on = true;
  std::string head = "# Quorvane replay, recorded " + start_.started + "\nversion " + start_.version + "\nseed " +
                     std::to_string(start_.seed) + "\ntime " + time_of_day_text(start_.start_of_day_ms) + "\n";
  head += option_lines();
  whole_.bytes += std::fwrite(head.data(), 1, head.size(), f);
  std::fflush(f);
  return true;
}

// A line at `now`, after the wait that brings a replay there; with no text,
// the wait alone.
void Recorder::to(Sink& sink, int64_t now, const std::string& text) {
  if (!sink.on) return;
  std::string out;
  if (now > sink.last) out = "wait " + std::to_string(now - sink.last) + "\n";
  if (!text.empty()) {
    out += text;
    out += '\n';
  }
  sink.last = now;
  if (sink.file)
    sink.bytes += std::fwrite(out.data(), 1, out.size(), sink.file);
  else {
    sink.text += out;
    sink.bytes += out.size();
  }
}

void Recorder::line(int64_t now, const std::string& text) {
  if (!started_ || finished_) return;
  to(whole_, now, text);
  to(since_menu_, now, text);
  last_line_ = now;
  // A replay a run could not take (past the largest script) is not kept.
  if (since_menu_.on && since_menu_.bytes > KEPT_MAX_BYTES) {
    since_menu_.on = false;
    kept_begun_ = false;
  }
}

void Recorder::handed_over(const Event& e, int64_t now) {
  if (e.kind == Event::Kind::Close) closing_ = true;
  std::string text = event_line(e);
  // Nothing a backend sends lacks a name; should one, the replay goes wrong
  // from here, and says where.
  if (text.empty()) text = "# an input change with no script line";
  line(now, text);
}

void Recorder::read_done(int64_t now, int64_t replay_wakes) {
  if (!started_ || finished_) return;
  // Written as the game goes: what a second of play wrote is on the disk
  // before the next second's (a kill keeps it).
  if (whole_.file && now - flushed_at_ >= 1000) {
    std::fflush(whole_.file);
    flushed_at_ = now;
  }
  if (armed_ && replay_wakes >= 0) begin_kept(now);
  if (replay_wakes >= 0 && now < replay_wakes && last_line_ != now) {
    // A bare wait: the replay's read wakes here too.
    to(whole_, now, {});
    to(since_menu_, now, {});
    last_line_ = now;
  }
}

void Recorder::captured(const char* verb, const std::string& path, int64_t now) {
  line(now, std::string(verb) + " " + path);
}

void Recorder::closed(int64_t now) {
  if (closing_) return;  // the feed's close, written already
  closing_ = true;
  line(now, "close");
}

void Recorder::replay_may_begin(int clock_second, int menu_focus, uint64_t draws) {
  kept_menu_focus_ = menu_focus;
  armed_ = true;
  kept_begun_ = false;
  since_menu_.on = false;
  kept_clock_second_ = clock_second;
  kept_draws_ = draws;
}

// The menu waits with everything seen: from here a replay can bring its own
// menu to the same state and go on alike.
void Recorder::begin_kept(int64_t now) {
  armed_ = false;
  kept_begun_ = true;
  kept_start_ = now;
  // Kept aside in a file of its own, not in memory: a game played for hours
  // costs no more memory than a short one. Without one, in memory.
  if (!since_menu_.file) since_menu_.file = std::tmpfile();
  if (since_menu_.file) {
    std::rewind(since_menu_.file);
    if (ftruncate(fileno(since_menu_.file), 0) != 0) {
      std::fclose(since_menu_.file);
      since_menu_.file = nullptr;
    }
  }
  since_menu_.text.clear();
  since_menu_.bytes = 0;
  since_menu_.on = true;
  since_menu_.last = now;
  kept_state_ = "move " + std::to_string(mouse.x) + " " + std::to_string(mouse.y) + "\n";
  for (int b = 0; b < 3; b++)
    if ((mouse.buttons >> b) & 1) kept_state_ += std::string("down") + BUTTON_WORDS[b] + "\n";
  for (size_t i = 0; i < queued_key_count(); i++) {
    int code = queued_key(i);
    bool extended = code == 0 && i + 1 < queued_key_count();
    if (extended) code = queued_key(++i);
    std::string name = key_name(code, extended);
    if (!name.empty()) kept_state_ += "key " + name + "\n";
  }
  if (away) kept_state_ += "focus out\n";
}

void Recorder::ranked(int column, int time, const char* name, int64_t now) {
  if (!started_ || finished_) return;
  ranked_at_ = now;
  ranked_.push_back(RankedTime{column, time, name});
  std::string text = ranked_line(column, time, name);
  if (whole_.on) {
    to(whole_, whole_.last, text);
    std::fflush(whole_.file);
  }
}

std::string Recorder::since_menu_text() const {
  if (!since_menu_.file) return since_menu_.text;
  std::fflush(since_menu_.file);
  std::string text(since_menu_.bytes, '\0');
  std::rewind(since_menu_.file);
  size_t got = std::fread(text.data(), 1, text.size(), since_menu_.file);
  text.resize(got);
  std::fseek(since_menu_.file, 0, SEEK_END);
  return text;
}

std::string Recorder::kept_replay(int column, int time, const char* name, const char* title) const {
  if (!started_ || !kept_begun_ || !keeping_) return {};
  // The replay's clock reaches the menu's moment KEPT_LEAD_MS after its
  // start, at the same time of day.
  constexpr int64_t STATE_BEFORE_MS = 100;
  std::string out = std::string("# ") + title + "\nversion " + start_.version + "\nseed " +
                    std::to_string(start_.seed) + "\ndraws " + std::to_string(kept_draws_) + "\nclock-second " +
                    std::to_string(kept_clock_second_) + "\nmenu-focus " + std::to_string(kept_menu_focus_) +
                    "\ntime " + time_of_day_text(start_.start_of_day_ms + kept_start_ - KEPT_LEAD_MS) + "\n";
  out += option_lines();
  out += ranked_line(column, time, name) + "\n";
  out += "wait " + std::to_string(KEPT_LEAD_MS - STATE_BEFORE_MS) + "\n" + kept_state_;
  out += "wait " + std::to_string(STATE_BEFORE_MS) + "\n";
  out += since_menu_text();
  // On to the moment the name entry ended, so that the game has taken the
  // keys the last lines gave it before the replay ends.
  if (ranked_at_ > since_menu_.last) out += "wait " + std::to_string(ranked_at_ - since_menu_.last) + "\n";
  out += "end\n";
  return out;
}

void Recorder::finish() {
  if (!started_ || finished_) return;
  if (whole_.on) {
    std::string out = "end\n";
    whole_.bytes += std::fwrite(out.data(), 1, out.size(), whole_.file);
    std::fclose(whole_.file);
    whole_.file = nullptr;
  }
  finished_ = true;
}

}  // namespace qv::host
