// What a frame of the window shows, as 0xAARRGGBB pixels: the graphics page
// through the palette with the game's pointer over it, or the text screen.
// No SDL here, so the picture can be checked on its own.
#pragma once
#include <cstdint>

#include "platform/frame/letterbox.h"

namespace qv::frame {

constexpr int FRAME_MAX_W = 640;
constexpr int FRAME_MAX_H = 400;  // the text screen: 25 rows of 16 pixels

struct Frame {
  int w = 0, h = 0;
  uint32_t px[FRAME_MAX_H * FRAME_MAX_W];
};

// Blinking text is visible in this phase of the about 267 ms blink cycle.
bool blink_visible(int64_t now_ms);
constexpr int BLINK_HALF_PERIOD_MS = 267;

// Does any character of the text screen blink?
bool text_has_blink();

// Fill the frame from what is on show now. The pointer goes into the frame
// only, never into the page the game reads back; without_pointer leaves it
// out even when the game shows it (the page played by touch).
void compose_frame(Frame& frame, bool blink_on, bool without_pointer = false);

// Fill part of a graphics frame (already the page's size) from the page,
// without the pointer: for redrawing only what the kit reports changed.
void compose_page_area(Frame& frame, const Box& area);

// The frame pixels the game's arrow covers with its tip at (x, y).
Box pointer_area(int x, int y);

// The game's arrow, tip at (x, y), clipped to the frame.
void draw_pointer_arrow(Frame& frame, int x, int y);

}  // namespace qv::frame
