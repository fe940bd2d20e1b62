// Input from the window: keys as DOS codes, the mouse through the letterbox
// to page pixels, closing; and the waiting that keeps an idle game cheap.
#include <chrono>
#include <thread>

#include "platform/host/host.h"
#include "platform/host/virtual_clock.h"
#include "platform/screen/screen.h"
#include "platform/sdl/sdl_window.h"

namespace qv::sdl {

namespace {

// Second codes of the keys that arrive as 0 followed by a code.
int extended_code(SDL_Keycode key, bool numlock) {
  switch (key) {
    case SDLK_UP: return 72;
    case SDLK_DOWN: return 80;
    case SDLK_LEFT: return 75;
    case SDLK_RIGHT: return 77;
    case SDLK_HOME: return 71;
    case SDLK_END: return 79;
    case SDLK_PAGEUP: return 73;
    case SDLK_PAGEDOWN: return 81;
    case SDLK_INSERT: return 82;
    case SDLK_DELETE: return 83;
    case SDLK_F1: return 59;
    case SDLK_F2: return 60;
    case SDLK_F3: return 61;
    case SDLK_F4: return 62;
    case SDLK_F5: return 63;
    case SDLK_F6: return 64;
    case SDLK_F7: return 65;
    case SDLK_F8: return 66;
    case SDLK_F9: return 67;
    case SDLK_F10: return 68;
    default: break;
  }
  // With Num Lock on the keypad types digits (they come as text instead).
  if (numlock) return 0;
  switch (key) {
    case SDLK_KP_8: return 72;
    case SDLK_KP_2: return 80;
    case SDLK_KP_4: return 75;
    case SDLK_KP_6: return 77;
    case SDLK_KP_7: return 71;
    case SDLK_KP_1: return 79;
    case SDLK_KP_9: return 73;
    case SDLK_KP_3: return 81;
    case SDLK_KP_0: return 82;
    case SDLK_KP_PERIOD: return 83;
    default: return 0;
  }
}

// SDL's button numbers to the driver's: 0 left, 1 right, 2 middle.
int button_index(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

void SdlBackend::handle_key(const SDL_KeyboardEvent& key) {
  SDL_Keycode sym = key.keysym.sym;
  Uint16 mod = key.keysym.mod;
  bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  // Window keys: they belong to the window, never to the game.
  if ((enter && (mod & KMOD_ALT)) || sym == SDLK_F11) {
    if (!key.repeat) toggle_fullscreen();
    return;
  }
  if (mod & KMOD_ALT) return;
  // The text a held key types comes right after its own key event.
  key_repeat_ = key.repeat != 0;
  if (enter) return push_key(13);
  switch (sym) {
    case SDLK_ESCAPE: return push_key(27);
    case SDLK_BACKSPACE: return push_key(8);
    case SDLK_TAB: return push_key(9);
    default: break;
  }
  // Control and a letter types a control code, as on the DOS console.
  if ((mod & KMOD_CTRL) && sym >= SDLK_a && sym <= SDLK_z) return push_key(sym - SDLK_a + 1);
  if (int code = extended_code(sym, (mod & KMOD_NUM) != 0))
    feed_.push({host::Event::Kind::ExtendedKey, code, key_repeat_ ? host::Event::REPEAT : 0});
}

void SdlBackend::handle_text(const char* text) {
  // Printable ASCII only; anything else has no place in the game's fonts.
  for (const char* p = text; *p; p++) {
    unsigned char c = (unsigned char)*p;
    if (c >= 32 && c < 127) push_key(c);
  }
}

void SdlBackend::push_key(int code) {
  feed_.push({host::Event::Kind::Key, code, key_repeat_ ? host::Event::REPEAT : 0});
}

SdlBackend::View SdlBackend::view() {
  View v;
  int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
  SDL_GetWindowSize(window_, &win_w, &win_h);
  output_size(out_w, out_h);
  if (win_w <= 0 || win_h <= 0) return v;
  v.ok = true;
  v.box = letterbox(out_w, out_h);
  v.scale_x = (double)out_w / win_w;
  v.scale_y = (double)out_h / win_h;
  return v;
}

// A button event says where it happened too, which is nearly always where
// the pointer already is; only a button event somewhere else moves it.
void SdlBackend::mouse_at(int wx, int wy, bool button) {
  View v = view();
  if (!v.ok) return;
  Point p = window_to_page(wx, wy, v.box, v.scale_x, v.scale_y, screen::WIDTH, screen::HEIGHT);
  int x = 0, y = 0;
  feed_.queued_position(x, y);
  if (button && p.x == x && p.y == y) return;
  feed_.push({host::Event::Kind::Move, p.x, p.y});
}

void SdlBackend::warp_pointer(int x, int y) {
  if (!window_ || !(renderer_ || on_surface_)) return;
  // Only while the pointer is ours; and some desktops refuse anyway.
  if (SDL_GetMouseFocus() != window_) return;
  View v = view();
  if (!v.ok) return;
  Point w = page_to_window(x, y, v.box, v.scale_x, v.scale_y, screen::WIDTH, screen::HEIGHT);
  SDL_WarpMouseInWindow(window_, w.x, w.y);
}

// Away while the window has not the keyboard focus or is minimized or
// hidden. Going away lets go of the buttons at once (the feed does it): the
// release may come to another window, or not at all.
//
// A button held when the focus went and let go elsewhere stays down in SDL's
// own view, and SDL then drops the next press of it as no change; only its
// release comes. Back with the focus, such a button is watched: its next
// press is read from the pointer's real state, or, failing that, made up
// from the release that ends SDL's mistake.
// DEPARTURE: the window away pauses the game and lets go of held buttons (DEPARTURES.md, Away and back).
void SdlBackend::window_state(const SDL_WindowEvent& ev) {
  if (!window_ || ev.windowID != SDL_GetWindowID(window_)) return;  // the hidden renderer's window
  switch (ev.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      stale_buttons_ = SDL_GetMouseState(nullptr, nullptr) & ~as_sdl_buttons(feed_.queued_buttons());
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: minimized_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
    default: return;
  }
  bool away = !focused_ || minimized_;
  if (away == away_pushed_) return;
  away_pushed_ = away;
  feed_.push({host::Event::Kind::Focus, away ? 1 : 0});
}

Uint32 SdlBackend::as_sdl_buttons(int buttons) {
  Uint32 mask = 0;
  for (Uint8 b : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE})
    if ((buttons >> button_index(b)) & 1) mask |= SDL_BUTTON(b);
  return mask;
}

// A press SDL does not report, seen in the pointer's state.
void SdlBackend::press_sdl_drops() {
  if (!stale_buttons_) return;
  Uint32 real = SDL_GetGlobalMouseState(nullptr, nullptr);
  int held = feed_.queued_buttons();
  for (Uint8 b : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) {
    int i = button_index(b);
    if (!(stale_buttons_ & SDL_BUTTON(b)) || !(real & SDL_BUTTON(b)) || ((held >> i) & 1)) continue;
    feed_.push({host::Event::Kind::Down, i});
    return;
  }
}

// The window's own business, whatever the game is doing: drawn again when
// uncovered, resized or shown, the refresh rate read again when it moves
// (perhaps to another display), the textures made again after a reset.
void SdlBackend::tend_window(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: need_redraw_ = true; break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          read_refresh_rate();
          need_redraw_ = true;
          break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      free_textures();
      need_redraw_ = true;
      break;
    default: break;
  }
}

void SdlBackend::handle_event(const SDL_Event& ev) {
  tend_window(ev);
  switch (ev.type) {
    case SDL_QUIT: feed_.push({host::Event::Kind::Close}); break;
    case SDL_WINDOWEVENT:
      window_state(ev.window);
      if (ev.window.event == SDL_WINDOWEVENT_CLOSE) feed_.push({host::Event::Kind::Close});
      break;
    case SDL_KEYDOWN: handle_key(ev.key); break;
    case SDL_KEYUP: key_repeat_ = false; break;
    case SDL_TEXTINPUT: handle_text(ev.text.text); break;
    case SDL_MOUSEMOTION: mouse_at(ev.motion.x, ev.motion.y, false); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      mouse_at(ev.button.x, ev.button.y, true);
      int b = button_index(ev.button.button);
      if (b < 0) break;
      bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      if (stale_buttons_ & SDL_BUTTON(ev.button.button)) {
        stale_buttons_ &= ~SDL_BUTTON(ev.button.button);
        // The release of a press SDL dropped: the press first.
        if (!down && !((feed_.queued_buttons() >> b) & 1)) feed_.push({host::Event::Kind::Down, b});
      }
      feed_.push({down ? host::Event::Kind::Down : host::Event::Kind::Up, b});
      break;
    }
    default: break;
  }
}

// Watching a replay: the window keeps itself drawn, and a key or a close
// ends the program; the mouse and the focus are the replay's, not ours.
void SdlBackend::handle_shown_only(const SDL_Event& ev) {
  tend_window(ev);
  bool closed = ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE;
  if (ev.type == SDL_QUIT || ev.type == SDL_KEYDOWN || closed) host::close_now();
}

// Everything the window has said since the last look goes into the feed,
// which hands it to the game by its rules.
void SdlBackend::take_events() {
  press_sdl_drops();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handle_event(ev);
}

// Until an event comes, or the window next needs to look again.
void SdlBackend::sleep_until(int64_t now, int64_t until) {
  int64_t timeout_ms = next_wakeup(now, until) - now;
  if (timeout_ms < 1) timeout_ms = 1;
  SDL_WaitEventTimeout(nullptr, (int)timeout_ms);  // leaves the event queued
}

// When the window next needs to look again, by the real clock: a frame
// falling due, or a blink flip on the text screen; never later than
// `until`, when the game itself is due (the next second of its clock, or a
// release waiting for its press to have been seen).
int64_t SdlBackend::next_wakeup(int64_t now, int64_t until) {
  int64_t wake = until;
  int64_t due = next_present_due(now);
  if (due >= 0 && due < wake) wake = due;
  if (shown_text_ && screen::mode == screen::Mode::Text && text_has_blink()) {
    int64_t flip = (now / BLINK_HALF_PERIOD_MS + 1) * BLINK_HALF_PERIOD_MS;
    if (flip < wake) wake = flip;
  }
  return wake;
}

// Marks the time spent inside input_read or pause, where the screen
// watcher must leave the events and frames to the caller.
struct SdlBackend::Looking {
  SdlBackend& b;
  explicit Looking(SdlBackend& backend) : b(backend) { b.in_backend_ = true; }
  ~Looking() {
    b.in_backend_ = false;
    b.last_looked_ = b.real_ms();
  }
};

// The read's rule is the page's too (platform/host/real_time_read.h); the
// window presents, sleeps and takes its events in its own way.
void SdlBackend::input_read(host::Read what) {
  if (!window_) {
    game_now_ += 1;
    return;
  }
  Looking looking(*this);
  host::read_in_real_time(*this, feed_, what, game_now_, start_of_day_ms_);
  // What the read handed over (the pointer's move) shows once a frame is due.
  present_if_due(real_ms());
}

void SdlBackend::keep_pace(int64_t /*real*/, int64_t ahead) {
  if (ahead > 0) SDL_Delay((Uint32)ahead);
}

// A pause is its length of the game's clock, and at least that of the
// real one. What comes meanwhile is handed over at the game's time it came,
// from a millisecond after the pause began (the read before had its turn).
void SdlBackend::pause(unsigned ms) {
  int64_t start = game_now_, end = game_now_ + ms;
  if (!window_) {
    // Before the window opens (the splash is not up yet) a pause is a sleep.
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
    game_now_ = end;
    return;
  }
  Looking looking(*this);
  int64_t real_start = real_ms(), deadline = real_start + ms;
  for (;;) {
    take_events();
    int64_t at = host::clock_after_sleep(start, start + (real_ms() - real_start), end);
    if (at > start) feed_.take_in_pause(at);
    present_if_due(real_ms());
    // A present can take a while: the wait counts from after it.
    int64_t now = real_ms();
    if (now >= deadline) break;
    sleep_until(now, deadline);
  }
  game_now_ = end;
}

bool SdlBackend::show_until(int64_t real_ms_target) {
  if (!window_) return true;
  Looking looking(*this);
  for (;;) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handle_shown_only(ev);
    int64_t now = real_ms();
    present_if_due(now);
    now = real_ms();
    if (now >= real_ms_target) return true;
    sleep_until(now, real_ms_target);
  }
}

}  // namespace qv::sdl
