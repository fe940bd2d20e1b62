// Vuzo 10 solved as a player would, for the tests that need a ranked time:
// the dial's offsets read from a dump of a first run on a seed (the same on
// every run of it), then each ring turned back by its offset.
#pragma once
#include <string>

#include "headless_json.h"

namespace qvtest {

inline constexpr const char* OPEN_VUZO10 = "wait 300\nclick 480 132\nwait 400\n";

// From the menu to "Check" on the solved dial, given a dump of the dial as
// first drawn. The solved dial flashes for about four seconds, then the
// name entry comes.
inline std::string vuzo10_solved(const json::Value& dial) {
  const int LEFT_X[5] = {0, 85, 75, 75, 85}, RING_Y[5] = {0, 97, 132, 167, 202};  // each ring's anticlockwise button
  std::string script = OPEN_VUZO10;
  for (int ring = 1; ring <= 4; ring++)
    for (int i = 0; i < dial["vuzo10"]["offsets"][ring - 1].integer(); i++)
      script += "click " + std::to_string(LEFT_X[ring]) + " " + std::to_string(RING_Y[ring]) + "\nwait 600\n";
  return script + "click 500 335\n";
}

}  // namespace qvtest
