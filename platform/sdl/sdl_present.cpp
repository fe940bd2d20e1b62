// Presenting a frame: only when something shown changed, at most once per
// display refresh. The page is enlarged by a whole factor with nearest
// neighbour, then smoothed to the 4:3 letterbox, so edges stay crisp at
// any window size.
#include "platform/host/host.h"
#include "platform/screen/screen.h"
#include "platform/sdl/sdl_window.h"

namespace qv::sdl {

namespace {
SdlBackend* watched = nullptr;
}

void SdlBackend::on_screen_change() {
  if (watched) watched->keep_up_while_drawing();
}

// The program draws but reads no input (a long set-up with a progress bar):
// once a frame's time has gone by since anyone looked, show what is drawn
// and end at once if the window was closed. Game input waits in SDL's queue
// for the next read.
void SdlBackend::keep_up_while_drawing() {
  if (in_backend_ || !window_) return;
  int64_t now = now_ms();
  if (now - last_looked_ < frame_ms_) return;
  last_looked_ = now;
  SDL_PumpEvents();
  SDL_Event quit;
  if (SDL_PeepEvents(&quit, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) host::close_now();
  present_if_due(now);
}

void SdlBackend::watch_screen(bool on) {
  watched = on ? this : nullptr;
  screen::watcher = on ? &SdlBackend::on_screen_change : nullptr;
}

bool SdlBackend::frame_dirty(int64_t now) {
  if (!renderer_) return false;
  if (need_redraw_ || screen::serial != shown_serial_) return true;
  if (shown_text_ && text_has_blink() && blink_visible(now) != shown_blink_) return true;
  return false;
}

int64_t SdlBackend::next_present_due(int64_t now) {
  if (!frame_dirty(now)) return -1;
  int64_t due = last_present_ + frame_ms_;
  return due > now ? due : now;
}

void SdlBackend::present_if_due(int64_t now) {
  int64_t due = next_present_due(now);
  if (due >= 0 && due <= now) present(now);
}

void SdlBackend::free_textures() {
  if (page_tex_) SDL_DestroyTexture(page_tex_);
  if (scaled_tex_) SDL_DestroyTexture(scaled_tex_);
  page_tex_ = scaled_tex_ = nullptr;
  page_tex_w_ = page_tex_h_ = scaled_w_ = scaled_h_ = 0;
}

bool SdlBackend::make_textures(int src_w, int src_h, const Box& box) {
  if (!page_tex_ || page_tex_w_ != src_w || page_tex_h_ != src_h) {
    if (page_tex_) SDL_DestroyTexture(page_tex_);
    page_tex_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, src_w,
                                  src_h);
    if (!page_tex_) return false;
    SDL_SetTextureScaleMode(page_tex_, SDL_ScaleModeNearest);
    page_tex_w_ = src_w;
    page_tex_h_ = src_h;
  }
  if (!targets_ok_) return true;
  int w = src_w * whole_factor(box.w, src_w, max_texture_);
  int h = src_h * whole_factor(box.h, src_h, max_texture_);
  if (!scaled_tex_ || scaled_w_ != w || scaled_h_ != h) {
    if (scaled_tex_) SDL_DestroyTexture(scaled_tex_);
    scaled_tex_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scaled_tex_) {
      // Without a target texture the page goes to the window directly.
      targets_ok_ = false;
      scaled_w_ = scaled_h_ = 0;
      return true;
    }
    SDL_SetTextureScaleMode(scaled_tex_, SDL_ScaleModeLinear);
    scaled_w_ = w;
    scaled_h_ = h;
  }
  return true;
}

void SdlBackend::present(int64_t now) {
  bool blink_on = blink_visible(now);
  uint64_t serial = screen::serial;
  compose_frame(*frame_, blink_on);

  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  Box box = letterbox(out_w, out_h);

  // Enlarge first, then clear the window and place the page in its box.
  SDL_Texture* shown = nullptr;
  SDL_Rect dst{box.x, box.y, box.w, box.h};
  if (box.w > 0 && make_textures(frame_->w, frame_->h, box)) {
    SDL_UpdateTexture(page_tex_, nullptr, frame_->px, frame_->w * 4);
    shown = page_tex_;
    if (targets_ok_ && scaled_tex_ && SDL_SetRenderTarget(renderer_, scaled_tex_) == 0) {
      SDL_RenderCopy(renderer_, page_tex_, nullptr, nullptr);
      shown = scaled_tex_;
    }
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (shown) SDL_RenderCopy(renderer_, shown, nullptr, &dst);
  SDL_RenderPresent(renderer_);

  shown_serial_ = serial;
  shown_blink_ = blink_on;
  shown_text_ = screen::mode == screen::Mode::Text;
  need_redraw_ = false;
  last_present_ = now;
}

}  // namespace qv::sdl
