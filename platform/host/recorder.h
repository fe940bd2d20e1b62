// The recorder: every game is written down as a headless script while it
// is played, in every backend, from what the input feed hands the game and
// when. Replayed by the headless runner, the script gives the game the very
// same reads: the same input at the same times of its clock.
//
// How the times come out the same: the runner's clock moves 1 ms at a read
// that finds something new, and a read that finds nothing new sleeps until
// the next thing due (the script's next line, or the next second of the
// time of day); a window's read sleeps no longer than that, but a window
// can wake sooner (for a frame, for an event the game does not see). The
// recorder knows what the runner would do at each read, and where the
// window's clock came out elsewhere it writes a bare `wait` to that time,
// at which the runner's sleeping read then wakes too.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/event_feed.h"

namespace qv::host {

// A puzzle's word in a ranked line ("dari8", "dizu9", "vuzo10"), by
// column ("?" for none), and a time as the line and the best-times board
// write it ("0:04", "12:30"): the recording writes them, a replay reads
// them back.
const char* ranked_game_word(int column);
std::string ranked_time_text(int time);

struct RankedTime {
  int column = 0, time = 0;
  std::string name;
};

struct RecordingStart {
  std::string version;
  uint32_t seed = 0;
  bool dos = false, dos_clock = false;
  bool no_mouse = false;
  int64_t start_of_day_ms = 0;  // the time of day of the clock's 0
  std::string started;          // when, for a person: "2026-05-03 14:03"
};

class Recorder {
 public:
  // Begins the recording (kept in memory for the kept replays): the
  // header lines.
  void start(const RecordingStart& start);
  bool started() const { return started_; }
  // Also writes the whole recording to this file as the game goes; false
  // with a reason when it cannot be made.
  bool write_to(const std::string& path, std::string& error);

  // The feed's: an input change handed to the game at time `now`.
  void handed_over(const Event& e, int64_t now);
  // The feed's: a read ended at `now`. A replay's read would have slept to
  // `replay_wakes` at the latest (or not slept at all, -1): where the clock
  // came out sooner than that with no line there yet, a line must say so.
  void read_done(int64_t now, int64_t replay_wakes);
  // A capture taken at `now` (a window's snapshot on request).
  void captured(const char* verb, const std::string& path, int64_t now);
  // The program was closed at `now` by something other than the feed.
  void closed(int64_t now);

  // The game's: the menu is drawn and waits, so a replay of the next game
  // may begin at the next read that sleeps, with the clock's last second
  // and the generator's count of numbers as they are now.
  void replay_may_begin(int clock_second, int menu_focus, uint64_t draws);
  // The game's: a time was ranked and named at `now` (the file is flushed).
  void ranked(int column, int time, const char* name, int64_t now);
  // Whether the replays of ranked times are kept (the page keeps them only
  // when asked to).
  void keep_replays(bool on) { keeping_ = on; }

  // The replay of the game that made the time just ranked, from the menu
  // before it: empty when there is none, or when none are kept.
  std::string kept_replay(int column, int time, const char* name, const char* title) const;

  // The program ends: the end line, and the file closed.
  void finish();

  // Every time ranked so far, in order.
  const std::vector<RankedTime>& ranked_times() const { return ranked_; }

  // The bytes written to the file so far.
  size_t bytes_written() const { return whole_.bytes; }

  // How far a kept replay's start stands from the run's start: time for
  // start-up and the menu to come up, splash and all.
  static constexpr int64_t KEPT_LEAD_MS = 4000;
  // Room for the header within the largest script a run takes (16 MiB).
  static constexpr size_t KEPT_MAX_BYTES = 16 * 1024 * 1024 - 4096;

 private:
  // Where lines go, each with the time of the last line it took.
  struct Sink {
    bool on = false;
    std::string text;           // in memory, or
    std::FILE* file = nullptr;  // in a file
    size_t bytes = 0;
    int64_t last = 0;
  };
  void line(int64_t now, const std::string& text);
  void to(Sink& sink, int64_t now, const std::string& text);
  void begin_kept(int64_t now);
  std::string option_lines() const;
  std::string since_menu_text() const;

  bool started_ = false;
  RecordingStart start_;
  Sink whole_;       // from the start: the --record file
  Sink since_menu_;  // from the last time the menu waited
  int64_t last_line_ = -1;
  int64_t flushed_at_ = 0;
  bool armed_ = false;  // the menu waits: the next sleeping read is a start
  bool kept_begun_ = false;
  // The game at the start of since_menu_.
  int kept_clock_second_ = 0;
  int kept_menu_focus_ = 0;
  uint64_t kept_draws_ = 0;
  int64_t kept_start_ = 0;
  int64_t ranked_at_ = 0;   // when the last time was ranked: a kept replay runs to there
  std::string kept_state_;  // the input lines that bring a replay's menu there
  std::vector<RankedTime> ranked_;
  bool closing_ = false;
  bool keeping_ = true;
  bool finished_ = false;
};

// The one recorder.
Recorder& recorder();

// "move 12 34", "key Enter", ...: an event as a script line.
std::string event_line(const Event& e);

}  // namespace qv::host
