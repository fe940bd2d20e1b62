// Presenting a frame: only when something shown changed, at most once per
// display refresh. The page is enlarged by a whole factor with nearest
// neighbour, then smoothed to the 4:3 letterbox, so edges stay crisp at
// any window size.
#include <algorithm>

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
  int64_t now = real_ms();
  if (now - last_looked_ < frame_ms_) return;
  last_looked_ = now;
  SDL_PumpEvents();
  SDL_Event quit;
  if (feed_.close_waiting() || SDL_PeepEvents(&quit, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) host::close_now();
  // With a hidden window beside ours, closing ours is not the last window
  // closing, so SDL sends no quit: look for the close itself.
  SDL_Event shown[64];
  int n = SDL_PeepEvents(shown, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < n; i++)
    if (shown[i].window.event == SDL_WINDOWEVENT_CLOSE) host::close_now();
  present_if_due(now);
}

void SdlBackend::watch_screen(bool on) {
  watched = on ? this : nullptr;
  screen::watcher = on ? &SdlBackend::on_screen_change : nullptr;
}

bool SdlBackend::frame_dirty(int64_t now) {
  if (!renderer_ && !on_surface_) return false;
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
  for (SDL_Texture* t : {page_tex_, scaled_tex_, window_tex_, box_tex_})
    if (t) SDL_DestroyTexture(t);
  page_tex_ = scaled_tex_ = window_tex_ = box_tex_ = nullptr;
  page_tex_w_ = page_tex_h_ = scaled_w_ = scaled_h_ = window_tex_w_ = window_tex_h_ = box_tex_w_ = box_tex_h_ = 0;
}

Box SdlBackend::Changes::bounds() const {
  if (count == 0) return Box{};
  int x0 = areas[0].x, y0 = areas[0].y, x1 = x0 + areas[0].w, y1 = y0 + areas[0].h;
  for (int i = 1; i < count; i++) {
    x0 = std::min(x0, areas[i].x);
    y0 = std::min(y0, areas[i].y);
    x1 = std::max(x1, areas[i].x + areas[i].w);
    y1 = std::max(y1, areas[i].y + areas[i].h);
  }
  return Box{x0, y0, x1 - x0, y1 - y0};
}

// The kit says where it drew; the pointer is the window's own. So a clock
// tick recolours its digits, not the page.
SdlBackend::Changes SdlBackend::update_frame(bool blink_on, bool whole) {
  Changes c;
  screen::Damage damage = screen::take_damage();
  bool graphics = screen::mode == screen::Mode::Graphics;
  bool pointer = graphics && screen::pointer_shown;
  if (whole || damage.all || !graphics || frame_->w != screen::WIDTH || frame_->h != screen::HEIGHT) {
    compose_frame(*frame_, blink_on);
    c.whole = true;
    c.count = 1;
    c.areas[0] = Box{0, 0, frame_->w, frame_->h};
  } else {
    c.whole = false;
    for (int i = 0; i < damage.count; i++) {
      const screen::Rect& r = damage.rects[i];
      c.areas[c.count++] = Box{r.x, r.y, r.w, r.h};
    }
    bool moved = pointer != shown_pointer_ ||
                 (pointer && (screen::pointer_x != shown_pointer_x_ || screen::pointer_y != shown_pointer_y_));
    if (moved && shown_pointer_) c.areas[c.count++] = pointer_area(shown_pointer_x_, shown_pointer_y_);
    if (moved && pointer) c.areas[c.count++] = pointer_area(screen::pointer_x, screen::pointer_y);
    for (int i = 0; i < c.count; i++) compose_page_area(*frame_, c.areas[i]);
    if (pointer) draw_pointer_arrow(*frame_, screen::pointer_x, screen::pointer_y);
  }
  shown_pointer_ = pointer;
  shown_pointer_x_ = screen::pointer_x;
  shown_pointer_y_ = screen::pointer_y;
  return c;
}

namespace {

// Every pixel of these is opaque: copying needs no blending.
SDL_Texture* new_texture(SDL_Renderer* r, int access, int w, int h, SDL_ScaleMode scale) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, access, w, h);
  if (!t) return nullptr;
  SDL_SetTextureScaleMode(t, scale);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  return t;
}

}  // namespace

// A texture made anew holds nothing yet: the next frame is drawn whole.
bool SdlBackend::make_textures(int src_w, int src_h, const Box& box, int out_w, int out_h) {
  if (!page_tex_ || page_tex_w_ != src_w || page_tex_h_ != src_h) {
    if (page_tex_) SDL_DestroyTexture(page_tex_);
    page_tex_ = new_texture(renderer_, SDL_TEXTUREACCESS_STREAMING, src_w, src_h, SDL_ScaleModeNearest);
    if (!page_tex_) return false;
    page_tex_w_ = src_w;
    page_tex_h_ = src_h;
    need_redraw_ = true;
  }
  if (!targets_ok_) return true;
  int w = src_w * whole_factor(box.w, src_w, max_texture_);
  int h = src_h * whole_factor(box.h, src_h, max_texture_);
  if (!scaled_tex_ || scaled_w_ != w || scaled_h_ != h) {
    if (scaled_tex_) SDL_DestroyTexture(scaled_tex_);
    scaled_tex_ = new_texture(renderer_, SDL_TEXTUREACCESS_TARGET, w, h, SDL_ScaleModeLinear);
    need_redraw_ = true;
    if (!scaled_tex_) {
      // Without a target texture the page goes to the window directly.
      targets_ok_ = false;
      scaled_w_ = scaled_h_ = 0;
      return true;
    }
    scaled_w_ = w;
    scaled_h_ = h;
  }
  if (!window_tex_ || window_tex_w_ != out_w || window_tex_h_ != out_h) {
    if (window_tex_) SDL_DestroyTexture(window_tex_);
    // Without it (larger than the renderer takes), every frame is drawn whole.
    window_tex_ = new_texture(renderer_, SDL_TEXTUREACCESS_TARGET, out_w, out_h, SDL_ScaleModeNearest);
    window_tex_w_ = window_tex_ ? out_w : 0;
    window_tex_h_ = window_tex_ ? out_h : 0;
    need_redraw_ = true;
  }
  return true;
}

void SdlBackend::present(int64_t now) {
  bool blink_on = blink_visible(now);
  if (on_surface_)
    present_surface(now, blink_on);
  else
    present_rendered(now, blink_on);
}

// A clock tick changes a few digits of the page, yet the renderer may be
// drawing in software, where enlarging and smoothing the whole page costs
// tens of milliseconds. So the enlarged page and the finished window are
// kept in textures, and only the part a change can reach is drawn again
// into them. The same quad is drawn each time, clipped, so every pixel
// comes out exactly as it would in a whole redraw.
void SdlBackend::present_rendered(int64_t now, bool blink_on) {
  uint64_t serial = screen::serial;
  Changes changes = update_frame(blink_on, need_redraw_);

  int out_w = 0, out_h = 0;
  output_size(out_w, out_h);
  Box box = letterbox(out_w, out_h);
  Box whole{0, 0, frame_->w, frame_->h};
  if (box.w > 0 && (box.w < frame_->w || box.h < frame_->h)) {
    // Smaller than the page: averaged on the processor, shown as it is.
    // DEPARTURE: one-pixel lines stay visible in a small window (DEPARTURES.md, Small windows).
    present_shrunk(box);
    SDL_RenderPresent(renderer_);
    finish_present(now, serial, blink_on, false);
    return;
  }
  bool ready = box.w > 0 && make_textures(frame_->w, frame_->h, box, out_w, out_h);
  Box changed = need_redraw_ ? whole : changes.bounds();

  // Nothing the window shows has changed (an uncovered window asks for a
  // redraw through need_redraw_).
  if (changed.w == 0 && ready) {
    shown_serial_ = serial;
    shown_blink_ = blink_on;
    return;
  }

  SDL_Rect dst{box.x, box.y, box.w, box.h};
  SDL_Texture* shown = nullptr;
  if (ready) {
    SDL_Rect up{changed.x, changed.y, changed.w, changed.h};
    SDL_UpdateTexture(page_tex_, &up, frame_->px + changed.y * frame_->w + changed.x, frame_->w * 4);
    shown = page_tex_;
    if (targets_ok_ && scaled_tex_ && SDL_SetRenderTarget(renderer_, scaled_tex_) == 0) {
      int kx = scaled_w_ / frame_->w, ky = scaled_h_ / frame_->h;
      SDL_Rect clip{changed.x * kx, changed.y * ky, changed.w * kx, changed.h * ky};
      SDL_RenderSetClipRect(renderer_, &clip);
      SDL_RenderCopy(renderer_, page_tex_, nullptr, nullptr);
      SDL_RenderSetClipRect(renderer_, nullptr);
      shown = scaled_tex_;
    }
  }
  int shown_w = shown == scaled_tex_ ? scaled_w_ : frame_->w;
  int shown_h = shown == scaled_tex_ ? scaled_h_ : frame_->h;
  if (shown && window_tex_ && SDL_SetRenderTarget(renderer_, window_tex_) == 0) {
    if (need_redraw_) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    Box reached = reach_in_box(changed, frame_->w, frame_->h, shown_w, shown_h, box);
    SDL_Rect clip{reached.x, reached.y, reached.w, reached.h};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_RenderCopy(renderer_, shown, nullptr, &dst);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, window_tex_, nullptr, nullptr);
  } else {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (shown) SDL_RenderCopy(renderer_, shown, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
  finish_present(now, serial, blink_on, false);
}

// The whole box from the frame through the processor's scaler, as the
// frame buffer would show it, and onto the window at its own size.
void SdlBackend::present_shrunk(const Box& box) {
  if (!box_tex_ || box_tex_w_ != box.w || box_tex_h_ != box.h) {
    if (box_tex_) SDL_DestroyTexture(box_tex_);
    box_tex_ = new_texture(renderer_, SDL_TEXTUREACCESS_STREAMING, box.w, box.h, SDL_ScaleModeNearest);
    box_tex_w_ = box_tex_ ? box.w : 0;
    box_tex_h_ = box_tex_ ? box.h : 0;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (!box_tex_) return;
  scaler_.setup(frame_->w, frame_->h, box.w, box.h);
  scratch_.resize((size_t)box.w * box.h);
  scaler_.draw(*frame_, Box{0, 0, box.w, box.h}, scratch_.data(), box.w);
  SDL_UpdateTexture(box_tex_, nullptr, scratch_.data(), box.w * 4);
  SDL_Rect dst{box.x, box.y, box.w, box.h};
  SDL_RenderCopy(renderer_, box_tex_, nullptr, &dst);
}

void SdlBackend::finish_present(int64_t now, uint64_t serial, bool blink_on, bool redraw) {
  shown_serial_ = serial;
  shown_blink_ = blink_on;
  shown_text_ = screen::mode == screen::Mode::Text;
  need_redraw_ = redraw;
  last_present_ = now;
}

}  // namespace qv::sdl
