// What is on show: the graphics page, the palette, the 80 x 25 text screen
// and the pointer. The kit and the console write it; backends present it.
#pragma once
#include <cstdint>
#include <string>

namespace qv::screen {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 350;
constexpr int TEXT_COLS = 80;
constexpr int TEXT_ROWS = 25;
constexpr uint8_t TEXT_PLAIN = 0x07;  // text attribute: light grey on black

enum class Mode { Text, Graphics };

extern Mode mode;
extern uint8_t pixels[HEIGHT][WIDTH];             // palette indices 0..15
extern uint8_t palette[16];                       // EGA colour values 0..63
extern uint8_t text_chars[TEXT_ROWS][TEXT_COLS];  // code page 437
extern uint8_t text_attrs[TEXT_ROWS][TEXT_COLS];  // blink, background, foreground
extern int cursor_col, cursor_row;                // 1-based, shared by text and console output

// The game's pointer as the mouse driver shows it (drawn over the page by
// the backend, never into it).
extern bool pointer_shown;
extern int pointer_x, pointer_y;

// Bumped by everything that changes what is on show; a backend presents a
// frame only when it differs from the serial it last showed.
extern uint64_t serial;
// Told of every change when set. A window backend uses it to keep showing
// frames, and to notice a close, while the program draws for a long time
// without reading input (a board set-up with a progress bar). The page
// builds leave the call out: nothing there watches, and a drawing routine
// that might call out would have to be one ASYNCIFY can pause and resume.
extern void (*watcher)();

// Where the page changed since a backend last took it: a few rectangles of
// page pixels, or everything (the palette, the mode, the text screen). A
// clock tick then costs its digits, not the whole page.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};
constexpr int DAMAGE_RECTS = 16;
struct Damage {
  bool all = true;
  int count = 0;
  Rect rects[DAMAGE_RECTS];
};
// Adds a rectangle, clipped to the page; one that meets another is merged
// with it, and when the list is full the two whose union grows least merge.
void add_damage(Damage& damage, Rect r);
// What changed since the last call, and the record starts empty again.
Damage take_damage();

extern Damage damage;
inline void notify() {
  ++serial;
#ifndef QV_SCREEN_UNWATCHED
  if (watcher) watcher();
#endif
}
// Anything on show may have changed.
inline void changed() {
  damage.all = true;
  notify();
}
// Only page pixels x0..x1, y0..y1 (inclusive) changed; nothing when x1 < x0.
inline void changed(int x0, int y0, int x1, int y1) {
  if (x1 >= x0 && y1 >= y0) add_damage(damage, Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1});
  notify();
}
// The pointer moved, showed or hid: the backend draws it, the page is as it was.
inline void pointer_changed() { notify(); }

// EGA colour value (rgbRGB: bit 5 red low ... bit 0 blue high) as 0xRRGGBB.
uint32_t ega_rgb(int value);
// The sixteen text-mode colours as 0xRRGGBB (the default palette).
uint32_t text_rgb(int index);
// The default EGA palette values for indices 0..15.
inline constexpr uint8_t DEFAULT_PALETTE[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
void reset_palette();

// The text screen blank in attr, the cursor home: what setting the text
// mode or clearing the screen leaves.
void clear_text_screen(uint8_t attr);

// Text row 0..24 as UTF-8, all 80 cells (a cell never written reads blank).
std::string text_row_utf8(int row);

// Rendering helpers shared by the backends and the snapshot writer.
// Text screen at 8 x 16 cells: 640 x 400 colour indices; blink_on chooses
// whether blinking characters are drawn in this frame.
void render_text_screen(uint8_t out[400][640], bool blink_on);

}  // namespace qv::screen
