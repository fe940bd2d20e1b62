// The puzzle clock: it counts the changes of the system clock's seconds that
// the polling loops happen to see, one second of play for each.
#include "toolkit/clock.h"

#include "toolkit/game.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"
#include "toolkit/pause.h"

namespace qv {

int16_t Current_time;
time_of_day timepr;

// Past 99 minutes the seconds run on unwrapped. They stop where
// minutes x 100 + seconds reaches the largest 16-bit value, so a session
// left running for hours never turns into a small or negative time.
// DEPARTURE: the seconds counter stops instead of overflowing (DEPARTURES.md, Clock and ranking).
static constexpr int CLOCK_READING_MAX = 32767;

void Init_timer(void) {
  setcolor(7);
  rectangle(80, 318, 200, 342);
  gotoxy(13, 24);
  printf("Time");
  Bonus_time_sec = 0;
  Bonus_time_min = 0;
}

static void Count_one_second(void) {
  if (Bonus_time_min * 100 + Bonus_time_sec < CLOCK_READING_MAX) Bonus_time_sec++;
  if (Bonus_time_sec > 59 && Bonus_time_min < 99) {
    Bonus_time_min++;
    Bonus_time_sec = 0;
  }
}

void Add_clock_seconds(int16_t seconds) {
  for (int16_t i = 0; i < seconds; i++) Count_one_second();
}

int16_t Finishing_time(void) {
  int32_t reading = (int32_t)Bonus_time_min * 100 + Bonus_time_sec;
  return reading < 0 || reading > CLOCK_READING_MAX ? (int16_t)CLOCK_READING_MAX : (int16_t)reading;
}

void Show_time(int16_t mode) {
  int16_t x = mse_xin, y = mse_yin;
  int hidden = 0;

  // Counting goes on from the second the player comes back in, so a pause
  // gains or loses less than one second.
  // DEPARTURE: the clock stops and the board is covered while the window is away (DEPARTURES.md, Away and back).
  if (Away_from_game()) {
    Pause_while_away(mode);
    gettime(&timepr);
    Current_time = timepr.sec;
    return;
  }

  gettime(&timepr);
  if (timepr.sec == Current_time) return;
  Current_time = timepr.sec;
  Count_one_second();

  // The pointer would be drawn over by the digits.
  if (mode == 1 && x < 280 && y > 300) {
    m_hidecur();
    hidden = 1;
  }
  gotoxy(20, 24);
  printf("%02d:%02d", Bonus_time_min, Bonus_time_sec);
  if (hidden) m_showcur();
}

}  // namespace qv
