// The host's input state as a fresh program has it: no buttons, no
// presses, no keys, not away; for the tests that feed it.
#pragma once
#include "platform/host/host.h"

namespace qvtest {

inline void reset_host_input() {
  qv::host::mouse = qv::host::Mouse{};
  qv::host::clear_keys();
  qv::host::away = false;
}

}  // namespace qvtest
