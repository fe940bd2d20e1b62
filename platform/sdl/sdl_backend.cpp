// The SDL2 window: opening it at a good first size, fullscreen, time, and
// closing it when the program ends.
#include <chrono>
#include <ctime>

#include "platform/host/virtual_clock.h"
#include "platform/sdl/sdl_window.h"

namespace qv::sdl {

std::unique_ptr<host::Backend> make_backend(const Options& options) { return std::make_unique<SdlBackend>(options); }

SdlBackend::SdlBackend(const Options& options) : options_(options), frame_(std::make_unique<Frame>()) { start_clock(); }

// The program ends through finish(). Reaching here without it means exit()
// came from elsewhere, for instance Xlib after the display went away: then
// the window must not be touched, the system takes it down with the process.
SdlBackend::~SdlBackend() = default;

namespace {

bool set(const char* name) {
  const char* value = SDL_getenv(name);
  return value && *value;
}

const char* const NO_DISPLAY_HINT = "; without one, try --headless with a script, or run under Xvfb";

}  // namespace

// Without a display, SDL's video start-up lets the libraries it tries print
// lines of their own (Wayland's about XDG_RUNTIME_DIR) before the game can
// say anything; so look first, and let SDL try only what can be there.
// DEPARTURE: the display is looked for before the video system starts (DEPARTURES.md, Failures say so).
bool SdlBackend::display_expected(std::string& reason) {
  if (set("SDL_VIDEODRIVER")) return true;  // someone chose; SDL says what fails
  bool x11 = set("DISPLAY"), wayland = set("WAYLAND_DISPLAY");
  if (!x11 && !wayland) {
    reason = std::string("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)") + NO_DISPLAY_HINT;
    return false;
  }
  if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  return true;
}

bool SdlBackend::open(std::string& reason) {
  if (window_) return true;
  if (!display_expected(reason)) return false;
  // A puzzle left standing should not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The click that brings the window forward is a click in the game too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  watch_late_x_errors();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const char* display = SDL_getenv(set("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY");
    reason = std::string("the display ") + (display ? display : "") + " cannot be opened (" + SDL_GetError() + ")" +
             NO_DISPLAY_HINT;
    SDL_Quit();
    return false;
  }
  video_up_ = true;
  // SDL falls back on drivers that draw nowhere; with no desktop to show the
  // window on, say so, unless someone asked for such a driver by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (!SDL_strcmp(driver, "offscreen") || !SDL_strcmp(driver, "dummy")) && !(asked && *asked)) {
    reason =
        std::string("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not reachable)") + NO_DISPLAY_HINT;
    close_window();
    return false;
  }

  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  int k = window_multiple(usable.w, usable.h);
  windowed_w_ = 640 * k;
  windowed_h_ = 480 * k;

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ =
      SDL_CreateWindow("Quorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowed_w_, windowed_h_, flags);
  if (!window_) {
    reason = SDL_GetError();
    close_window();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 160, 120);

  // Without a graphics card the processor fills the window's frame buffer
  // itself; a renderer would only add OpenGL drawn in software, its threads
  // and its memory. With one, or when no frame buffer can be had, the
  // renderer draws.
  if (!surface_chosen() || !open_surface()) {
    renderer_ = SDL_CreateRenderer(window_, -1,
                                   SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_in_software()) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      if (!open_surface())
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_ && !on_surface_ && !open_surface())
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_ && !on_surface_) {
    reason = SDL_GetError();
    close_window();
    return false;
  }
  if (renderer_) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
      max_texture_ =
          info.max_texture_width < info.max_texture_height ? info.max_texture_width : info.max_texture_height;
    }
    targets_ok_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
  }

  // The game draws its own pointer; the desktop's stays out of the way.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  read_refresh_rate();
  watch_hangup_and_display();

  if (renderer_) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
  }
  need_redraw_ = true;
  watch_screen(true);
  return true;
}

void SdlBackend::close_window() {
  watch_screen(false);
  free_textures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  on_surface_ = false;
  shown_surface_ = nullptr;
  ignore_x_errors_from_now();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (video_up_) SDL_Quit();
  video_up_ = false;
}

void SdlBackend::finish(int /*status*/) { close_window(); }

void SdlBackend::read_refresh_rate() {
  SDL_DisplayMode mode;
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  int hz = 60;
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  frame_ms_ = 1000 / hz;
  if (frame_ms_ < 1) frame_ms_ = 1;
  feed_.set_move_period(frame_ms_);
}

void SdlBackend::toggle_fullscreen() {
  if (!window_) return;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) {
    SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    // Some desktops forget the size the window had before.
    if (windowed_w_ > 0 && windowed_h_ > 0) SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
  }
  need_redraw_ = true;
}

// ---- Time: the game's clock, and the real one it follows.
// The game's clock is the host's: it moves at reads and pauses as the
// headless runner's does, and is brought forward to real time when a read
// sleeps (sdl_input.cpp), so that a recording of the window replays
// exactly. Its 0 is the moment the backend was made, at that time of day.
// These work before the window opens and after it closes.

namespace {

int64_t steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void SdlBackend::start_clock() {
  using namespace std::chrono;
  real_start_ = steady_ms();
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  if (ms < 0) ms += 1000;
  std::tm local{};
  localtime_r(&secs, &local);
  start_of_day_ms_ = ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000LL + ms;
  start_calendar_ = (int64_t)secs;
}

int64_t SdlBackend::real_ms() { return steady_ms() - real_start_; }

int64_t SdlBackend::now_ms() { return game_now_; }

host::TimeOfDay SdlBackend::time_of_day() { return host::time_of_day_at(start_of_day_ms_, game_now_); }

int64_t SdlBackend::calendar_time() { return start_calendar_ + (start_of_day_ms_ % 1000 + game_now_) / 1000; }

}  // namespace qv::sdl
