// The browser backend. The game's loops are blocking polls; under ASYNCIFY
// each wait here hands the browser its turn (to take events and paint) and
// comes back when an event arrives or the game can see time move on, so an
// idle game costs next to nothing and a busy one never freezes the tab.
// Drawing alone never waits: the longest drawing without a read, a board
// set-up, takes a few milliseconds, so only the reads and the pauses (and
// what calls them) need ASYNCIFY's instrumentation.
// DEPARTURE: no frames while drawing (DEPARTURES.md, In a browser).
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <string>

#include "platform/frame/frame_compose.h"
#include "platform/host/event_feed.h"
#include "platform/host/host.h"
#include "platform/host/real_time_read.h"
#include "platform/host/recorder.h"
#include "platform/host/virtual_clock.h"
#include "platform/screen/screen.h"
#include "platform/web/web_js.h"

namespace qv::web {

namespace {

constexpr int FRAME_MS = 16;    // present and yield at most this often while busy
constexpr int CATCH_UP_MS = 2;  // a busy game's clock this far ahead waits for real time in place

class WebBackend : public host::Backend, private host::ReadSteps {
 public:
  WebBackend(const char* saved_file, const GameState& game) : saved_file_(saved_file), game_(game) {
    int h = 0, m = 0, sec = 0, ms = 0;
    qv_js_local_time(&h, &m, &sec, &ms);
    start_of_day_ms_ = ((h * 60 + m) * 60 + sec) * 1000LL + ms;
    start_calendar_ = (int64_t)(qv_js_epoch_ms() / 1000);
    feed_.set_move_period(FRAME_MS);  // the pointer's moves no oftener than frames
    // Every game is recorded; its replay is kept beside a best time only
    // when the page's address asks for it (?record).
    host::recorder().keep_replays(qv_js_wants_replays() != 0);
    // Before start-up loads the best times and looks for its splash.
    qv_js_restore_saved(saved_file_.c_str());
    qv_js_before_start();
  }

  bool open(std::string& reason) override {
    if (opened_) return true;
    if (!qv_js_open(screen::WIDTH, screen::HEIGHT)) {
      reason = "the page has no canvas to draw on";
      return false;
    }
    opened_ = true;
    present(real_ms());
    return true;
  }

  // The game's clock moves by the window's rule
  // (platform/host/real_time_read.h); the page presents, sleeps and takes
  // its events in its own way.
  void input_read(host::Read what) override {
    if (!opened_) {
      game_now_ += 1;
      return;
    }
    tell_page();
    host::read_in_real_time(*this, feed_, what, game_now_, start_of_day_ms_);
  }

  // A pause is its length of the game's clock, and at least that of the
  // real one; what comes meanwhile is handed over at the game's time it
  // came, from a millisecond after the pause began (the read before had
  // its turn).
  void pause(unsigned ms) override {
    int64_t start = game_now_, end = game_now_ + ms;
    int64_t real_start = real_ms(), deadline = real_start + ms;
    for (;;) {
      take_events();
      int64_t now = real_ms();
      if (opened_) {
        int64_t at = host::clock_after_sleep(start, start + (now - real_start), end);
        if (at > start) feed_.take_in_pause(at);
        present_if_due(now);
      }
      if (now >= deadline) break;
      give_turn(next_wakeup(now, deadline) - now);
    }
    game_now_ = end;
  }

  int64_t now_ms() override { return game_now_; }
  int64_t start_of_day_ms() override { return start_of_day_ms_; }
  host::TimeOfDay time_of_day() override { return host::time_of_day_at(start_of_day_ms_, game_now_); }
  int64_t calendar_time() override { return start_calendar_ + (start_of_day_ms_ % 1000 + game_now_) / 1000; }

  bool interactive() override { return true; }

  // The last screen stays on the canvas; the page says the game has ended.
  void finish(int status) override {
    if (finished_) return;
    finished_ = true;
    if (opened_ && dirty(real_ms())) present(real_ms());
    if (typing_) qv_js_text_entry(0);
    qv_js_in_puzzle(0);
    qv_js_persist_saved(saved_file_.c_str());
    qv_js_finished(status);
  }

 private:
  void present_if_due(int64_t now) override {
    if (dirty(now)) present(now);
  }

  void sleep_until(int64_t now, int64_t until) override { give_turn(next_wakeup(now, until) - now, feed_.empty()); }

  void keep_pace(int64_t real, int64_t ahead) override {
    // The clock may run a little ahead (the reads a change sets off);
    // a few more reads ahead (a click's press and release, read one
    // after the other): real time is waited for here, as giving the
    // browser its turn for a millisecond can cost it a whole frame, and
    // the click's answer would show that much later.
    if (ahead > 0 && ahead <= CATCH_UP_MS) {
      int64_t caught_up = real + ahead;
      while ((real = real_ms()) < caught_up) {
      }
      ahead = 0;
    }
    if (ahead > 0 || real - last_turn_ >= FRAME_MS) {
      // Busy: the browser still needs its turn now and then, and the
      // game's clock must not run ahead of real time.
      present_if_due(real);
      give_turn(ahead > 0 ? ahead : 0);
    }
  }

  void take_events() override {
    int a = 0, b = 0;
    for (;;) {
      int kind = qv_js_next_event(&a, &b);
      if (kind == 0) return;
      switch (kind) {
        case 1: feed_.push({host::Event::Kind::Move, a, b}); break;
        case 2: feed_.push({host::Event::Kind::Down, a, 0}); break;
        case 3: feed_.push({host::Event::Kind::Up, a, b}); break;
        case 4: feed_.push({host::Event::Kind::Key, a, b ? host::Event::REPEAT : 0}); break;
        case 5: feed_.push({host::Event::Kind::ExtendedKey, a, b ? host::Event::REPEAT : 0}); break;
        case 6: feed_.push({host::Event::Kind::Focus, a, 0}); break;
        case 7: touch_ = a != 0; break;
        default: break;
      }
    }
  }

  // What the page does differently by what the game is doing, told on a
  // change.
  void tell_page() {
    bool typing = game_.text_entry && game_.text_entry();
    if (typing != typing_) {
      typing_ = typing;
      qv_js_text_entry(typing);
    }
    int aim = game_.aim_rows ? game_.aim_rows() : 0;
    if (aim != aim_) {
      aim_ = aim;
      qv_js_aim(aim);
    }
    int playing = game_.in_puzzle && game_.in_puzzle() ? 1 : 0;
    if (playing != in_puzzle_) {
      in_puzzle_ = playing;
      qv_js_in_puzzle(playing);
    }
  }

  void give_turn(int64_t ms, bool settled = false) {
    if (ms < 0) ms = 0;
    if (ms > 1000) ms = 1000;
    qv_js_persist_saved(saved_file_.c_str());  // a save since the last turn is kept at once
    qv_js_wait((int)ms, settled);
    last_turn_ = real_ms();
  }

  // The real clock, from the same 0 as the game's.
  int64_t real_ms() override { return (int64_t)(emscripten_get_now() - real_start_); }

  bool text_blinks() const { return screen::mode == screen::Mode::Text && frame::text_has_blink(); }

  bool dirty(int64_t now) const {
    if (screen::serial != shown_serial_ || touch_ != shown_touch_) return true;
    return text_blinks() && frame::blink_visible(now) != shown_blink_;
  }

  // When the page next needs a look, by the real clock: a blink flip, or
  // `until`, when the game itself is due.
  int64_t next_wakeup(int64_t now, int64_t until) {
    int64_t wake = until;
    if (text_blinks()) {
      int64_t flip = (now / frame::BLINK_HALF_PERIOD_MS + 1) * frame::BLINK_HALF_PERIOD_MS;
      if (flip < wake) wake = flip;
    }
    return wake;
  }

  void present(int64_t now) {
    shown_blink_ = frame::blink_visible(now);
    // A finger has no arrow: it would sit on the square last tapped and
    // cover its digit. The first mouse move brings it back.
    frame::compose_frame(frame_, shown_blink_, touch_);
    shown_serial_ = screen::serial;
    shown_touch_ = touch_;
    // The canvas wants the bytes R, G, B, A; the frame holds 0xAARRGGBB.
    int n = frame_.w * frame_.h;
    for (int i = 0; i < n; i++) {
      uint32_t p = frame_.px[i];
      rgba_[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
    qv_js_present(rgba_, frame_.w, frame_.h);
  }

  std::string saved_file_;
  GameState game_;
  int aim_ = 0, in_puzzle_ = -1;
  bool opened_ = false, finished_ = false, typing_ = false;
  bool touch_ = false, shown_touch_ = false;  // the input is a finger: no arrow drawn
  host::EventFeed feed_{host::Source::Device};
  uint64_t shown_serial_ = ~0ull;
  bool shown_blink_ = true;
  int64_t last_turn_ = 0;
  // The game's clock, where its 0 stands in the day and the calendar, and
  // the real clock's 0.
  int64_t game_now_ = 0, start_of_day_ms_ = 0, start_calendar_ = 0;
  double real_start_ = emscripten_get_now();
  frame::Frame frame_;
  uint32_t rgba_[frame::FRAME_MAX_W * frame::FRAME_MAX_H];
};

}  // namespace

std::unique_ptr<host::Backend> make_backend(const char* saved_file, const GameState& game) {
  return std::make_unique<WebBackend>(saved_file, game);
}

}  // namespace qv::web
