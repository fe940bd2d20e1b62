// The headless runner as the command line starts it: the script checked
// whole, what its header fixes handed to the run, the backend made.
#pragma once
#include <memory>
#include <string>

#include "platform/host/backend.h"

namespace qv::app {

// What the command line chose that a script's header may also fix.
struct RunChoices {
  bool seed_from_command_line = false;  // --seed given (host::seed_value holds it)
  bool captures = true;                 // false: the script's snapshot and dump lines are skipped
};

// Opens and checks the script (none: a run that ends at the first input
// read), applies its header to the run, and makes the backend. A bad script,
// or a header at odds with the command line, is reported and ends the
// program with status 2.
std::unique_ptr<host::Backend> headless_runner(const std::string& script, bool script_given, const RunChoices& choices);

}  // namespace qv::app
