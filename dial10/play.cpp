// Vuzo 10's game: the polling loop over the ring and command buttons, the
// animated one-slot turn, the check with its message, the flashing of a
// solved dial and the give-up that turns the rings to a solution.
#include "dial10/dial.h"
#include "dial10/dial10.h"
#include "help/help.h"
#include "scores/hi_score.h"
#include "toolkit/buttons.h"
#include "toolkit/clock.h"
#include "toolkit/kit.h"
#include "toolkit/mouse.h"
#include "toolkit/shown.h"
#include "toolkit/wait.h"

namespace qv {

int16_t Dump_dial_phase = DIAL_OFF;

static constexpr unsigned FRAME_MS = 100;
static constexpr unsigned FLASH_MS = 300;
static constexpr unsigned MESSAGE_MS = 800;

// Sub-steps of the spokes (a) and numbers (c) in frames 0..4 of a turn:
// the spokes move a quarter sector a frame; the numbers go from the middle
// of their sector to its border, then on from the far side of the border
// once the texts have moved on by one slot.
static const int16_t Spoke_step[2][5] = {{4, 3, 2, 1, 0}, {0, 1, 2, 3, 4}};
static const int16_t Number_step[2][5] = {{2, 1, 0, 3, 2}, {2, 3, 4, 1, 2}};

// The spokes between the slot borders cross the circles that bound their
// ring, and some border spokes start on one. Erasing a frame in colour 0
// used to leave holes in those circles that stayed for the rest of the game;
// they are drawn again after every erase.
// DEPARTURE: a turning ring leaves no holes in the circles (DEPARTURES.md, Vuzo 10).
static void Mend_ring_circles(int16_t ring) {
  setcolor(15);
  if (ring > 1) circle(c_xoff, c_yoff, 40 * (ring - 1));
  if (ring < RINGS) circle(c_xoff, c_yoff, 40 * ring);
}

void Rotate_ring(int16_t direction, int16_t ring) {
  int16_t d = direction != DIAL_ACW ? 1 : 0;
  int16_t step, before = Dump_dial_phase;

  if (Dump_dial_phase == DIAL_PLAYING) Dump_dial_phase = DIAL_TURNING;
  if (d) {
    Ring_count[ring]++;
    if (Ring_count[ring] == 4 * ring) Ring_count[ring] = 0;
  } else {
    Ring_count[ring]--;
    if (Ring_count[ring] == -1) Ring_count[ring] = (int16_t)(4 * ring - 1);
  }

  // Frame 0 only erases the ring at rest, frame 4 only draws it at rest.
  for (step = 0; step <= 4; step++) {
    if (step == 3) Rotate_quad(direction, ring);
    if (step > 0) Draw_ring(ring, Spoke_step[d][step], Number_step[d][step], NUM_COLOURED);
    if (step < 4) {
      if (step > 0) delay(FRAME_MS);
      Draw_ring(ring, Spoke_step[d][step], Number_step[d][step], NUM_ERASE);
      Mend_ring_circles(ring);
    }
  }
  Dump_dial_phase = before;
}

// Three times white, then coloured; rings 1-2 and 3-4 change together,
// 300 ms apart, with no pause before the very first change.
void Win_ring(void) {
  int16_t half, r, before = Dump_dial_phase;

  Dump_dial_phase = DIAL_FLASHING;
  for (half = 0; half < 6; half++)
    for (r = 1; r <= RINGS; r++) {
      if ((r == 1 || r == 3) && half > 0) delay(FLASH_MS);
      Draw_ring_numbers(r, half % 2 == 0 ? NUM_WHITE : NUM_COLOURED);
    }
  Dump_dial_phase = before;
}

static void Wrong_dial_message(int16_t colour) {
  setcolor(colour);
  outtextxy(320, 295, "Rings not in");
  outtextxy(320, 308, "correct position");
  rectangle(240, 285, 400, 318);
}

// Drops whole quarter turns of the dial from the offsets, then turns each
// ring the shorter way (half a turn anticlockwise) back to offset 0.
static void Give_up(void) {
  int16_t r, a, n;

  Dump_dial_phase = DIAL_REVEAL;
  while (Ring_count[1] >= 1 && Ring_count[2] >= 2 && Ring_count[3] >= 3 && Ring_count[4] >= 4)
    for (r = 1; r <= RINGS; r++) Ring_count[r] = (int16_t)(Ring_count[r] - r);

  if (Check_dial() == 1) {
    Win_ring();
    return;
  }
  for (r = 1; r <= RINGS; r++) {
    a = Ring_count[r];
    if (a > 2 * r)
      for (n = 0; n < 4 * r - a; n++) Rotate_ring(DIAL_CW, r);
    else
      for (n = 0; n < a; n++) Rotate_ring(DIAL_ACW, r);
  }

  setcolor(15);
  outtextxy(320, 300, "CLICK TO CONTINUE");
  rectangle(240, 290, 400, 310);
  Wait_key_or_click();
}

void Play_dial(void) {
  int16_t b, hit;

  Dump_dial_phase = DIAL_PLAYING;
  for (;;) {
    // DEPARTURE: keys play the game too (DEPARTURES.md, Keyboard play).
    int16_t key = Wait_press_or_key(WAIT_CLOCK);
    if (key != 0 && !Dial_key(key)) continue;

    // Buttons 5..12: ring (b - 3) / 2, left-hand ones anticlockwise.
    hit = 0;
    for (b = BTN_RING_FIRST; b <= BTN_RING_LAST && hit == 0; b++) hit = Check_button(b);
    if (hit != 0) Rotate_ring((int16_t)((hit - BTN_RING_FIRST) % 2), (int16_t)((hit - 3) / 2));

    if (Check_button(BTN_HELP)) {
      Help(HELP_VUZO10);
      // The page returns on the press that closes it; that press is not
      // also a click on a button. The position is not read again, so the
      // buttons below are judged where "Help" was pressed, not where the
      // closing press is let go. The clock runs while it is held, as in
      // the other waits for a release.
      // DEPARTURE: the press that closes the page is no click on a button, and the clock runs meanwhile (DEPARTURES.md,
      // Vuzo 10).
      while (m_keyprs(0) != 0) Show_time(2);
    }
    if (Check_button(BTN_CHECK)) {
      if (Check_dial() == 1) {
        Hold_finishing_time(COLUMN_VUZO10, Finishing_time());  // a close while the dial flashes keeps it
        Win_ring();
        Dump_dial_phase = DIAL_OFF;  // the name entry has a screen of its own
        Save_score(COLUMN_VUZO10, Finishing_time());
        return;
      }
      Wrong_dial_message(15);
      delay(MESSAGE_MS);
      Wrong_dial_message(0);
    }
    if (Check_button(BTN_QUIT)) break;
  }
  Give_up();
  Dump_dial_phase = DIAL_OFF;
}

void Dial_10(void) {
  cleardevice();
  Dial_init();
  Make_dial();
  Dial_keys_start();
  Dump_shown_screen = SHOWN_VUZO10;
  Play_dial();
  Dump_shown_screen = SHOWN_NONE;
}

}  // namespace qv
