// The console runtime: text mode, console output (on the text screen, or in
// the 8 x 14 cells of the graphics page), keyboard, pauses, time, random
// numbers and decimal conversion. Names shadow the C library's inside qv.
#pragma once

namespace qv {

constexpr int TEXT_C80 = 3;  // 80 x 25 colour text

void textmode(int newmode);
void textcolor(int newcolor);       // foreground 0..15, plus BLINK (128)
void textbackground(int newcolor);  // 0..7
void gotoxy(int col, int row);      // 1-based
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Keyboard: DOS codes; an extended key reads as 0, then its second code.
int kbhit(void);
int getch(void);
// Whether a key is waiting, as kbhit tells, but without a read of its own:
// for a loop whose reads of the mouse take the keys in as they come, and
// whose press must be judged where the last reading of the position left it.
int key_pending(void);

void delay(unsigned milliseconds);
// A pause that a key or a mouse button ends early: keys typed before it are
// dropped; a key that ends it is taken, a button is waited on until it is
// let go, so that neither reaches whatever reads the input next. 1 when it
// was ended early, 0 when the time ran out.
int delay_or_input(unsigned milliseconds);

// What gettime fills in, one byte each in this order. Not named "time",
// which the calendar-seconds routine below is.
struct time_of_day {
  unsigned char min;
  unsigned char hour;
  unsigned char hund;
  unsigned char sec;
};
void gettime(time_of_day* timep);
long time(long* timer);  // calendar seconds

// 32-bit linear congruential generator: the same seed gives the same
// boards on every build.
void srand(unsigned seed);
int rand(void);
// Tests hand rand a fixed sequence of draws (0..32767) from a source of
// their own; nullptr gives the generator back.
void set_rand_source(int (*source)(void));

char* itoa(int value, char* string, int radix);

// Ends the program after a start-up failure: the line on standard output,
// the reason (if any) on standard error, a key awaited when someone can
// press one, exit status 1.
[[noreturn]] void fail_exit(const char* line);

}  // namespace qv
