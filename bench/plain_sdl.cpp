// What the window costs at the least: a plain SDL2 program with a window
// the size of the game's, drawing on its frame buffer without OpenGL, the
// page's blue with a clock whose digits change every second, as a puzzle's
// do. The benchmarks set it beside the game.
#include <SDL.h>

#include <cstdint>

namespace {

void fill(SDL_Surface* s, int x, int y, int w, int h, Uint32 colour) {
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(s, &r, colour);
}

}  // namespace

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Plain SDL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960, 0);
  if (!window) return 1;
  SDL_Surface* s = SDL_GetWindowSurface(window);
  if (!s) return 1;
  fill(s, 0, 0, s->w, s->h, SDL_MapRGB(s->format, 0, 0, 0xAA));
  SDL_UpdateWindowSurface(window);
  Uint32 shown_second = SDL_GetTicks() / 1000;
  for (;;) {
    SDL_Event ev;
    Uint32 now = SDL_GetTicks();
    if (SDL_WaitEventTimeout(&ev, (int)(1000 - now % 1000) + 1)) {
      if (ev.type == SDL_QUIT) break;
      if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        s = SDL_GetWindowSurface(window);
        fill(s, 0, 0, s->w, s->h, SDL_MapRGB(s->format, 0, 0, 0xAA));
        SDL_UpdateWindowSurface(window);
      }
      continue;
    }
    Uint32 second = SDL_GetTicks() / 1000;
    if (second == shown_second) continue;
    shown_second = second;
    // Two digits of the clock, 8 x 14 page pixels each, drawn anew.
    SDL_Rect digits{600, 890, 36, 38};
    fill(s, digits.x, digits.y, digits.w, digits.h, SDL_MapRGB(s->format, 0, 0, 0xAA));
    for (int bar = 0; bar < (int)(second % 10); bar++)
      fill(s, digits.x + 2 + bar * 3, digits.y + 4, 2, 30, SDL_MapRGB(s->format, 0x55, 0xFF, 0xFF));
    SDL_UpdateWindowSurfaceRects(window, &digits, 1);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
