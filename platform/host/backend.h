// What a backend does for the platform layer: show the screen, hand over
// input, give the time: the SDL window, the browser page, the headless runner.
#pragma once
#include <cstdint>
#include <string>

namespace qv::host {

struct TimeOfDay {
  int hour, min, sec, hund;
};

// Which of the program's reads is asking: the keyboard (kbhit, getch), the
// pointer's position (mouse driver function 3) or the buttons (function 5).
// A polling loop makes several kinds of read in turn, so each kind must see
// every change before a read of that kind may wait.
enum class Read { Keyboard, Position, Buttons };
constexpr int READ_KINDS = 3;

class Backend {
 public:
  virtual ~Backend() = default;

  // Open the display for graphics; false with a reason when there is none.
  virtual bool open(std::string& reason) = 0;

  // The program reads the keyboard or the mouse once (kbhit, getch, mouse
  // driver functions 3 and 5). Push new input into the backend's EventFeed
  // (platform/host/event_feed.h), let it hand over what this read may take,
  // and present what changed. A backend may wait here only while the feed
  // finds nothing new for this kind of read, and must return as soon as
  // input arrives or the seconds move on.
  virtual void input_read(Read what) = 0;

  // Pause for ms milliseconds, presenting and taking input meanwhile.
  virtual void pause(unsigned ms) = 0;

  virtual int64_t now_ms() = 0;           // the game's clock: milliseconds since the start
  virtual int64_t start_of_day_ms() = 0;  // the time of day (ms after midnight) of its 0
  virtual TimeOfDay time_of_day() = 0;    // for gettime
  virtual int64_t calendar_time() = 0;    // for time(), seconds

  // Only shows, for a replay watched in the window: presents what is drawn
  // and answers the window until `real_ms` by its own real clock (from its
  // start), handing the game no input; a key or a close ends the program.
  // False when this backend cannot show so.
  virtual bool show_until(int64_t /*real_ms*/) { return false; }

  // m_setloc moved the game's pointer; try to move the host's pointer too.
  virtual void warp_pointer(int /*x*/, int /*y*/) {}

  // Someone can answer a prompt here (a window, a script).
  virtual bool interactive() = 0;

  // The program ends with this status: last captures, close the window.
  virtual void finish(int /*status*/) {}

  // After finish: the status the program then ends with, given the one it
  // asked for (the headless runner reports a capture it could not write).
  virtual int exit_status(int status) { return status; }
};

}  // namespace qv::host
