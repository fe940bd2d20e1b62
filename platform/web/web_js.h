// What the page's script (web_library.js) does for the web backend.
#pragma once
#include <cstdint>

extern "C" {

// Finds the canvas and listens to it; false when the page has none. The
// page's mouse positions are reported in pixels of a page_w x page_h page.
int qv_js_open(int page_w, int page_h);

// Shows a w x h frame of 0xAABBGGRR pixels (bytes R, G, B, A in memory).
void qv_js_present(const uint32_t* pixels, int w, int h);

// Gives the browser its turn for up to ms milliseconds: returns early when
// an event comes (0 just lets the page paint and take events). settled: the
// game waits for input with everything drawn and no event held back.
void qv_js_wait(int ms, int settled);

// The name entry has begun (1) or ended (0): the page's text field takes
// the focus, so that a phone shows its keyboard, or gives it up.
void qv_js_text_entry(int on);

// The top `rows` rows of the page are a board waiting for a press (0: no
// board): a finger that touches them aims through the page's loupe.
void qv_js_aim(int rows);

// A puzzle is being played (1) or not (0).
void qv_js_in_puzzle(int on);

// Before start-up: whatever the page's address asks of it (no splash).
void qv_js_before_start(void);

// The next queued event: kind 0 when none, 1 move (a, b = x, y), 2 press,
// 3 release (a = button; b = 1: its press needs no hold), 4 key, 5 extended
// key (a = code), 6 the page went away (a = 1: hidden or without the focus)
// or came back (a = 0), 7 the input is now a finger (a = 1) or the mouse (0).
int qv_js_next_event(int* a, int* b);

// Local time of day and milliseconds since 1970, from the browser's clock.
void qv_js_local_time(int* hour, int* min, int* sec, int* ms);
double qv_js_epoch_ms(void);

// The best-times file: copy the stored image into the file system before
// start-up; store the file again whenever it has changed.
void qv_js_restore_saved(const char* path);
void qv_js_persist_saved(const char* path);

// The page's address asks for the replays of the best times to be kept
// (?record): they are then restored into replays/ before start-up, stored
// beside the times whenever the file is, and offered under the picture.
int qv_js_wants_replays(void);

// The program has ended with this status: the page says so.
void qv_js_finished(int status);
}
