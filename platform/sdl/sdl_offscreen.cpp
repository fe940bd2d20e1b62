// When OpenGL is drawn by the processor (no graphics card, a virtual X
// server), presenting the whole window costs milliseconds per frame even
// for a clock tick. Then the renderer works on a hidden window, and only the
// rectangles it changed are read back into the window's own frame buffer
// and sent to the display; the pixels are the renderer's, as before.
#include "platform/sdl/sdl_window.h"

namespace qv::sdl {

namespace {

constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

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

}  // namespace

bool SdlBackend::open_offscreen_renderer() {
  // The window's own frame buffer is the X server's shared memory image.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return false;
  // SDL_FRAMEBUFFER_ACCELERATION=1 asks that the renderer draw on the window
  // itself, as it does with a graphics card.
  const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  if (hint && *hint && SDL_strcmp(hint, "0") != 0 && SDL_strcasecmp(hint, "false") != 0 &&
      SDL_strcasecmp(hint, "software") != 0)
    return false;
  SDL_Window* hidden = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!hidden) return false;
  SDL_Renderer* r = SDL_CreateRenderer(hidden, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  SDL_RendererInfo info;
  SDL_DisplayMode desktop;
  bool fits = r && SDL_GetRendererInfo(r, &info) == 0 && SDL_GetDesktopDisplayMode(0, &desktop) == 0 &&
              info.max_texture_width >= desktop.w && info.max_texture_height >= desktop.h;
  if (fits && drawn_in_software(r) && SDL_RenderTargetSupported(r)) {
    // The frame buffer, not a texture of some renderer standing in for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window_)) {
      renderer_ = r;
      offscreen_ = hidden;
      return true;
    }
  }
  if (r) SDL_DestroyRenderer(r);
  SDL_DestroyWindow(hidden);
  return false;
}

void SdlBackend::output_size(int& w, int& h) {
  w = h = 0;
  if (!offscreen_) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return;
  }
  // The frame buffer is as large as the window, in real pixels.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface) {
    w = surface->w;
    h = surface->h;
  }
}

// The renderer's target is the finished window (window_tex_).
bool SdlBackend::show_offscreen(const SDL_Rect& changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->w != window_tex_w_ || surface->h != window_tex_h_) return false;
  SDL_Rect r = changed;
  if (surface != shown_surface_) r = SDL_Rect{0, 0, surface->w, surface->h};  // a new one holds nothing
  auto* at = (uint8_t*)surface->pixels + r.y * surface->pitch + r.x * surface->format->BytesPerPixel;
  if (SDL_RenderReadPixels(renderer_, &r, surface->format->format, at, surface->pitch) != 0) return false;
  shown_surface_ = surface;
  return SDL_UpdateWindowSurfaceRects(window_, &r, 1) == 0;
}

}  // namespace qv::sdl
