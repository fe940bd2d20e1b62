// What a backend does for the platform layer: show the screen, hand over
// input, give the time. The SDL window and the headless runner are the two.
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

// What one kind of read last saw: the backend's count of input batches, the
// screen's drawing serial, the second of the time of day and how many keys
// the program had taken. A read that finds all four as its kind last saw
// them has nothing new and may wait (see host::read_may_wait).
struct ReadSeen {
  uint64_t changes = 0, serial = 0;
  int64_t second = -1;
  uint64_t keys_taken = 0;
  bool operator==(const ReadSeen&) const = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Open the display for graphics; false with a reason when there is none.
  virtual bool open(std::string& reason) = 0;

  // The program reads the keyboard or the mouse once (kbhit, getch, mouse
  // driver functions 3 and 5). Gather new input into the host input state
  // and present what changed. A backend may wait here only while nothing
  // changed since the program last made this kind of read (no input, no
  // drawing, no new second of time_of_day), and must return as soon as
  // input arrives or the seconds move on.
  virtual void input_read(Read what) = 0;

  // Pause for ms milliseconds, presenting and taking input meanwhile.
  virtual void pause(unsigned ms) = 0;

  virtual int64_t now_ms() = 0;         // monotonic milliseconds
  virtual TimeOfDay time_of_day() = 0;  // for gettime
  virtual int64_t calendar_time() = 0;  // for time(), seconds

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
