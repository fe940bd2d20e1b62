// The window backend's inner workings, shared by its source files: the
// window and renderer, presenting frames, and turning SDL events into the
// game's keys and mouse.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame/frame_compose.h"
#include "platform/frame/frame_scale.h"
#include "platform/frame/letterbox.h"
#include "platform/host/backend.h"
#include "platform/host/event_feed.h"
#include "platform/host/real_time_read.h"
#include "platform/screen/screen.h"
#include "platform/sdl/sdl_backend.h"

namespace qv::sdl {

// The frame, its letterbox and its changed rectangles are the window's own
// vocabulary.
using namespace qv::frame;

class SdlBackend : public host::Backend, private host::ReadSteps {
 public:
  explicit SdlBackend(const Options& options);
  ~SdlBackend() override;

  bool open(std::string& reason) override;
  void input_read(host::Read what) override;
  void pause(unsigned ms) override;
  int64_t now_ms() override;  // the game's clock
  int64_t start_of_day_ms() override { return start_of_day_ms_; }
  host::TimeOfDay time_of_day() override;
  int64_t calendar_time() override;
  void warp_pointer(int x, int y) override;
  bool show_until(int64_t real_ms) override;
  bool interactive() override { return true; }
  void finish(int status) override;

 private:
  // sdl_backend.cpp
  static bool display_expected(std::string& reason);
  void start_clock();
  int64_t real_ms() override;  // the real clock, from the same 0 as the game's
  void close_window();
  void toggle_fullscreen();
  void read_refresh_rate();

  // sdl_present.cpp
  static void on_screen_change();
  void watch_screen(bool on);
  void keep_up_while_drawing();
  bool frame_dirty(int64_t now);
  int64_t next_present_due(int64_t now);  // -1 when nothing waits to be shown
  void present_if_due(int64_t now) override;
  void present(int64_t now);
  void present_rendered(int64_t now, bool blink_on);
  void present_shrunk(const Box& box);
  void finish_present(int64_t now, uint64_t serial, bool blink_on, bool redraw);
  bool make_textures(int src_w, int src_h, const Box& box, int out_w, int out_h);
  void free_textures();
  // What changed in the frame since the last present, brought up to date:
  // the page areas the kit reported and where the pointer was and is, or
  // the whole frame.
  struct Changes {
    bool whole = true;
    int count = 0;
    Box areas[screen::DAMAGE_RECTS + 2];
    Box bounds() const;
  };
  Changes update_frame(bool blink_on, bool whole);

  // sdl_surface.cpp: the window's own frame buffer, filled by the processor.
  static bool surface_chosen();      // by SDL_FRAMEBUFFER_ACCELERATION, or when no graphics card is seen
  bool open_surface();               // false when the window has no frame buffer
  bool renderer_in_software();       // renderer_ is OpenGL drawn by the processor, and nobody asked for it
  void output_size(int& w, int& h);  // the pixels the window shows
  void present_surface(int64_t now, bool blink_on);

  // sdl_input.cpp: SDL's events turned into the feed's.
  void take_events() override;
  void tend_window(const SDL_Event& ev);  // redraws, the refresh rate, lost textures
  void handle_event(const SDL_Event& ev);
  void handle_shown_only(const SDL_Event& ev);   // show_until's: the window's own events, keys and closes
  void window_state(const SDL_WindowEvent& ev);  // focus, minimizing and hiding
  static Uint32 as_sdl_buttons(int buttons);
  void press_sdl_drops();
  void handle_key(const SDL_KeyboardEvent& key);
  void handle_text(const char* text);
  void push_key(int code);
  // The letterbox and the drawable-to-window scale, as the window stands now.
  struct View {
    bool ok = false;
    Box box;
    double scale_x = 1, scale_y = 1;
  };
  View view();
  void mouse_at(int wx, int wy, bool button);
  void sleep_until(int64_t now, int64_t until) override;
  int64_t next_wakeup(int64_t now, int64_t until);
  void keep_pace(int64_t real, int64_t ahead) override;

  Options options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;      // none when the processor fills the window's frame buffer
  bool on_surface_ = false;               // the processor fills it
  SDL_Surface* shown_surface_ = nullptr;  // the frame buffer last filled (a new one holds nothing)
  bool video_up_ = false;

  // Frame state.
  std::unique_ptr<Frame> frame_;  // what the window shows now, unscaled
  bool shown_pointer_ = false;    // the pointer in frame_, and where
  int shown_pointer_x_ = 0, shown_pointer_y_ = 0;
  Scaler scaler_;
  std::vector<uint32_t> scratch_;   // box pixels on their way to a texture or an odd frame buffer
  SDL_Texture* box_tex_ = nullptr;  // the shrunk picture, box-sized, when the window is small
  int box_tex_w_ = 0, box_tex_h_ = 0;
  SDL_Texture* page_tex_ = nullptr;    // the frame as it is, streamed
  SDL_Texture* scaled_tex_ = nullptr;  // enlarged by a whole factor, nearest neighbour
  SDL_Texture* window_tex_ = nullptr;  // the whole window as last shown, bars and all
  int page_tex_w_ = 0, page_tex_h_ = 0;
  int scaled_w_ = 0, scaled_h_ = 0;
  int window_tex_w_ = 0, window_tex_h_ = 0;
  bool targets_ok_ = true;
  int max_texture_ = 0;
  uint64_t shown_serial_ = 0;
  bool shown_blink_ = true;
  bool shown_text_ = false;
  bool need_redraw_ = true;
  int64_t last_present_ = -1000000;
  int frame_ms_ = 16;  // the display's refresh period, rounded down
  struct Looking;
  // The game's clock (milliseconds), where its 0 stands in the day and the
  // calendar, and the real clock's 0.
  int64_t game_now_ = 0;
  int64_t start_of_day_ms_ = 0, start_calendar_ = 0, real_start_ = 0;
  bool in_backend_ = false;  // inside input_read or pause
  int64_t last_looked_ = 0;  // when input_read, pause or the watcher last ran

  // Input on its way to the game, and whether the last focus event pushed
  // said away.
  host::EventFeed feed_{host::Source::Device};
  bool away_pushed_ = false;
  int windowed_w_ = 0, windowed_h_ = 0;  // restored when fullscreen is left

  // Away unless focused and on show.
  bool focused_ = true, minimized_ = false;
  bool key_repeat_ = false;  // the last key event was a held key's repeat
  // Buttons SDL takes as held since the focus came back, the game as up.
  Uint32 stale_buttons_ = 0;
};

// A hang-up ends the game as a close does; a lost display as a close too,
// with host::DISPLAY_LOST_STATUS (sdl_signals.cpp).
void watch_hangup_and_display();
// An X error ends the program as Xlib has it until the window goes; from
// then on it ends nothing (sdl_signals.cpp). Watched before SDL starts.
void watch_late_x_errors();
void ignore_x_errors_from_now();

}  // namespace qv::sdl
