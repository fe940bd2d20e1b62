// A stand-in for a long board set-up: it opens the game's window and draws
// a progress bar for about twenty seconds without ever reading input, as a
// path search with a progress display does.
#include <chrono>
#include <thread>

#include "platform/host/host.h"
#include "platform/sdl/sdl_backend.h"
#include "toolkit/kit.h"

int main() {
  using clock = std::chrono::steady_clock;
  std::unique_ptr<qv::host::Backend> window = qv::sdl::make_backend({});
  qv::host::set_backend(window.get());
  if (qv::registerbgidriver(qv::Display_driver) < 0) return 3;
  int driver = qv::DRIVER_VGA, mode = qv::MODE_640X350;
  qv::initgraph(&driver, &mode, "");

  qv::setcolor(15);
  qv::rectangle(100, 160, 540, 190);
  const clock::time_point start = clock::now();
  for (int x = 101; x < 540; x++) {
    qv::setcolor(14);
    qv::line(x, 161, x, 189);
    // Working, not waiting: nothing here reads the keyboard or the mouse.
    while (clock::now() - start < std::chrono::milliseconds(45 * (x - 100))) {
    }
  }
  qv::host::end_program(0);
}
