// Entering and leaving graphics: the display is opened when the driver is
// registered, so a machine without one takes the start-up failure path.
#include <cstring>
#include <string>

#include "platform/host/host.h"
#include "platform/kit/draw_state.h"
#include "platform/kit/graphics.h"
#include "platform/screen/screen.h"

namespace qv {

void Display_driver(void) {}
void Triplex_font(void) {}

int registerbgidriver(void (*driver)(void)) {
  if (driver != Display_driver) return KIT_BAD_DRIVER;
  if (!host::display_open) {
    std::string reason;
    if (!host::backend().open(reason)) {
      host::failure_reason = reason.empty() ? "the display could not be opened" : reason;
      return KIT_FAILED;
    }
    host::display_open = true;
  }
  return DRIVER_VGA;
}

int registerbgifont(void (*font)(void)) { return font == Triplex_font ? FONT_TRIPLEX : KIT_BAD_FONT; }

void initgraph(int* graphdriver, int* graphmode, const char* /*pathtodriver*/) {
  bool known = *graphdriver == DRIVER_VGA || *graphdriver == DRIVER_EGA || *graphdriver == DRIVER_ANY;
  if (!host::display_open || !known || *graphmode != 1) {
    kit::graph_error = !host::display_open ? KIT_NO_DISPLAY : KIT_BAD_DRIVER;
    *graphdriver = kit::graph_error;
    return;
  }
  if (*graphdriver == DRIVER_ANY) *graphdriver = DRIVER_VGA;
  screen::mode = screen::Mode::Graphics;
  std::memset(screen::pixels, 0, sizeof screen::pixels);
  screen::reset_palette();
  kit::reset_draw_state();
  kit::graph_error = KIT_OK;
  screen::changed();
}

int graphresult(void) {
  int r = kit::graph_error;
  kit::graph_error = KIT_OK;
  return r;
}

// Leaving graphics sets the text mode again, which clears the text screen
// to light grey on black; the console's colours are left as they were.
void restorecrtmode(void) {
  screen::mode = screen::Mode::Text;
  screen::reset_palette();
  screen::clear_text_screen(screen::TEXT_PLAIN);
}

int getmaxy(void) { return screen::HEIGHT - 1; }

}  // namespace qv
