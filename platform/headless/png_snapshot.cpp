// The snapshot command: what is on show as an indexed-colour PNG whose pixel
// values are the palette indices the program drew with.
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/headless/png_file.h"
#include "platform/screen/screen.h"

namespace qv::headless {

constexpr int TEXT_WIDTH = 640, TEXT_HEIGHT = 400;

bool write_snapshot(const std::string& path, std::string& error) {
  uint32_t colours[16];
  if (screen::mode == screen::Mode::Graphics) {
    // The page as getpixel reads it: the pointer is never part of it.
    for (int i = 0; i < 16; i++) colours[i] = screen::ega_rgb(screen::palette[i]);
    std::vector<uint8_t> page(&screen::pixels[0][0], &screen::pixels[0][0] + screen::WIDTH * screen::HEIGHT);
    for (uint8_t& v : page) v &= 15;  // a PNG may not name a colour beyond its palette
    return write_indexed_png(path, screen::WIDTH, screen::HEIGHT, page.data(), colours, error);
  }
  for (int i = 0; i < 16; i++) colours[i] = screen::text_rgb(i);
  std::vector<uint8_t> text(TEXT_WIDTH * TEXT_HEIGHT, 0);
  screen::render_text_screen(reinterpret_cast<uint8_t(*)[TEXT_WIDTH]>(text.data()), true);
  for (uint8_t& v : text) v &= 15;  // as on the page
  return write_indexed_png(path, TEXT_WIDTH, TEXT_HEIGHT, text.data(), colours, error);
}

}  // namespace qv::headless
