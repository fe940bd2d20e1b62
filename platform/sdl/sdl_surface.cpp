// The processor's way to the screen, for machines where OpenGL would be
// drawn by the processor anyway (no graphics card, a virtual X server, a
// remote desktop): the letterboxed picture is scaled straight into the
// window's own frame buffer, only where the kit drew, and only those
// rectangles go to the display. No renderer is made, so none of software
// OpenGL's threads and memory either.
#include <filesystem>
#include <system_error>

#include "platform/sdl/sdl_window.h"

namespace qv::sdl {

namespace {

constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

bool is_off(const char* value) {
  return !SDL_strcmp(value, "0") || !SDL_strcasecmp(value, "false") || !SDL_strcasecmp(value, "software");
}

// A graphics card shows itself as a render node.
bool render_node_seen() {
  std::error_code err;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", err))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

// Mesa's processor-drawn OpenGL names itself so; the renderer's context is
// the current one just after it is made.
bool drawn_in_software(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = (GetString)SDL_GL_GetProcAddress("glGetString");
  const char* name = get_string ? (const char*)get_string(GL_RENDERER_NAME) : nullptr;
  if (!name) return false;
  return SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") || SDL_strstr(name, "Software Rasterizer");
}

bool direct_format(Uint32 format) { return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888; }

}  // namespace

// SDL_FRAMEBUFFER_ACCELERATION chooses, as for any SDL program: "0",
// "false" or "software" the frame buffer, anything else the renderer.
// Unset, the frame buffer wherever X shows the window and no graphics card
// is seen, or OpenGL is told to draw in software.
bool SdlBackend::surface_chosen() {
  const char* hint = SDL_getenv(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  if (hint && *hint) return is_off(hint);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return false;
  const char* soft = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  if (soft && *soft && SDL_strcmp(soft, "0") != 0) return true;
  return !render_node_seen();
}

bool SdlBackend::open_surface() {
  // SDL would otherwise make an OpenGL context to decide for itself, or
  // stand a renderer in for the frame buffer.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  if (!SDL_GetWindowSurface(window_)) return false;
  on_surface_ = true;
  shown_surface_ = nullptr;
  need_redraw_ = true;
  return true;
}

// A renderer that turns out to be drawn in software gives way to the frame
// buffer, unless it was asked for.
bool SdlBackend::renderer_in_software() {
  const char* hint = SDL_getenv(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  return !(hint && *hint) && renderer_ && drawn_in_software(renderer_);
}

void SdlBackend::output_size(int& w, int& h) {
  w = h = 0;
  if (on_surface_)
    SDL_GetWindowSizeInPixels(window_, &w, &h);
  else
    SDL_GetRendererOutputSize(renderer_, &w, &h);
}

void SdlBackend::present_surface(int64_t now, bool blink_on) {
  uint64_t serial = screen::serial;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    finish_present(now, serial, blink_on, true);
    return;
  }
  // A new frame buffer (the window was resized) holds nothing yet.
  bool whole = need_redraw_ || surface != shown_surface_;
  Changes changes = update_frame(blink_on, whole);
  Box box = letterbox(surface->w, surface->h);
  scaler_.setup(frame_->w, frame_->h, box.w, box.h);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    finish_present(now, serial, blink_on, true);
    return;
  }
  bool direct = direct_format(surface->format->format) && surface->format->BytesPerPixel == 4;
  if (!direct) scratch_.resize((size_t)box.w * box.h);
  auto* pixels = (uint8_t*)surface->pixels;
  SDL_Rect rects[screen::DAMAGE_RECTS + 2];
  int n = 0;
  if (changes.whole) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    changes.count = 1;
    changes.areas[0] = Box{0, 0, frame_->w, frame_->h};
  }
  for (int i = 0; i < changes.count; i++) {
    Box part = scaler_.reach(changes.areas[i]);
    if (part.w <= 0) continue;
    if (direct) {
      auto* at_box = (uint32_t*)(pixels + (size_t)box.y * surface->pitch) + box.x;
      scaler_.draw(*frame_, part, at_box, surface->pitch / 4);
    } else {
      scaler_.draw(*frame_, part, scratch_.data(), box.w);
      SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_ARGB8888, &scratch_[(size_t)part.y * box.w + part.x], box.w * 4,
                        surface->format->format,
                        pixels + (size_t)(box.y + part.y) * surface->pitch +
                            (size_t)(box.x + part.x) * surface->format->BytesPerPixel,
                        surface->pitch);
    }
    rects[n++] = SDL_Rect{box.x + part.x, box.y + part.y, part.w, part.h};
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  bool ok = true;
  if (changes.whole)
    ok = SDL_UpdateWindowSurface(window_) == 0;
  else if (n > 0)
    ok = SDL_UpdateWindowSurfaceRects(window_, rects, n) == 0;
  shown_surface_ = ok ? surface : nullptr;
  finish_present(now, serial, blink_on, !ok);
}

}  // namespace qv::sdl
