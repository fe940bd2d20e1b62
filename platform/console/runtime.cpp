// The console runtime's keyboard, pauses, time, random numbers and itoa.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "platform/console/console.h"
#include "platform/host/host.h"

namespace qv {

int kbhit(void) {
  host::backend().input_read(host::Read::Keyboard);
  return host::key_waiting() ? 1 : 0;
}

int key_pending(void) { return host::key_waiting() ? 1 : 0; }

// A key already waiting is taken at once, as from the keyboard's buffer:
// a read here could take in a mouse change that belongs to the next look at
// the mouse.
int getch(void) {
  while (!host::key_waiting()) host::backend().input_read(host::Read::Keyboard);
  return host::take_key();
}

void delay(unsigned milliseconds) { host::backend().pause(host::scaled_pause(milliseconds)); }

int delay_or_input(unsigned milliseconds) {
  // Short enough slices that the pause ends at once to the player's eye.
  constexpr int64_t SLICE_MS = 20;
  host::Backend& b = host::backend();
  host::Mouse& m = host::mouse;
  int presses = m.presses[0] + m.presses[1] + m.presses[2];
  host::clear_keys();
  milliseconds = host::scaled_pause(milliseconds);
  int64_t end = b.now_ms() + milliseconds;
  for (int64_t left = milliseconds; left > 0; left = end - b.now_ms()) {
    b.pause((unsigned)(left < SLICE_MS ? left : SLICE_MS));
    if (host::key_waiting()) {
      if (host::take_key() == 0) host::take_key();  // an extended key's second code
      return 1;
    }
    // Before the driver is reset its buttons are read from the host: with
    // no driver there are none. A click may have come and gone in a slice.
    if (m.present && (m.buttons != 0 || m.presses[0] + m.presses[1] + m.presses[2] != presses)) {
      while (m.buttons != 0) b.input_read(host::Read::Buttons);
      return 1;
    }
  }
  return 0;
}

void gettime(time_of_day* timep) {
  host::TimeOfDay t = host::backend().time_of_day();
  timep->hour = (unsigned char)t.hour;
  timep->min = (unsigned char)t.min;
  timep->sec = (unsigned char)t.sec;
  timep->hund = (unsigned char)t.hund;
}

long time(long* timer) {
  long now = (long)host::backend().calendar_time();
  if (timer) *timer = now;
  return now;
}

namespace {
uint32_t rand_state = 1;  // as if srand(1) had been called
int (*rand_source)(void) = nullptr;
}  // namespace

void srand(unsigned seed) {
  rand_state = seed;
  host::random_draws = 0;
}

void set_rand_source(int (*source)(void)) { rand_source = source; }

int rand(void) {
  host::random_draws++;
  if (rand_source) return rand_source();
  rand_state = rand_state * 22695477u + 1u;
  return (int)((rand_state >> 16) & 0x7FFF);
}

char* itoa(int value, char* string, int radix) {
  if (radix < 2 || radix > 36) {
    string[0] = '\0';
    return string;
  }
  char digits[40];
  int n = 0;
  // Only base 10 shows a sign; other bases show the bits as unsigned.
  bool negative = radix == 10 && value < 0;
  unsigned long v = negative ? 0ul - (unsigned long)(long)value : (unsigned)value;
  do {
    int d = (int)(v % (unsigned)radix);
    digits[n++] = (char)(d < 10 ? '0' + d : 'a' + d - 10);
    v /= (unsigned)radix;
  } while (v);
  char* p = string;
  if (negative) *p++ = '-';
  while (n) *p++ = digits[--n];
  *p = '\0';
  return string;
}

// DEPARTURE: a start-up failure gives its reason and status 1 (DEPARTURES.md, Failures say so).
void fail_exit(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  if (!host::failure_reason.empty()) std::fprintf(stderr, "quorvane: %s\n", host::failure_reason.c_str());
  host::close_status = 1;
  if (host::display_open && host::backend().interactive()) {
    getch();
  } else if (isatty(STDIN_FILENO)) {
    std::fputs("(press Enter)", stdout);
    std::fflush(stdout);
    std::getchar();
  }
  host::end_program(1);
}

}  // namespace qv
