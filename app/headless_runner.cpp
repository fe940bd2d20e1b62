// The headless runner as the command line starts it.
#include "app/headless_runner.h"

#include <cstdio>
#include <cstdlib>

#include "app/state_dump.h"
#include "frame/version.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/host/host.h"

namespace qv::app {

namespace {

namespace headless = qv::headless;

// Puts a script's errors on standard error but doesn't end the run; the caller picks the status.
// An error whose line is above 0 is shown as file:line, any other as one about the file as a
// whole.
void report(const std::string& script, const headless::ScriptFile& file) {
  for (const headless::ScriptError& e : file.errors()) {
    if (e.line > 0)
      std::fprintf(stderr, "quorvane: %s:%d: %s\n", script.c_str(), e.line, e.message.c_str());
    else
      std::fprintf(stderr, "quorvane: %s: %s\n", script.c_str(), e.message.c_str());
  }
  if (file.errors_left_out() > 0)
    std::fprintf(stderr, "quorvane: %s: and %zu more bad lines\n", script.c_str(), file.errors_left_out());
}

// What a recording's first lines fix, for the whole run.
void apply_header(const std::string& script, const headless::Header& h, const RunChoices& choices,
                  headless::RunSettings& settings) {
  // main has already put a seed in host::seed_value, from --seed or the clock. Only one the player
  // typed can be at odds with the header; a clock seed is simply replaced.
  if (h.seed_given) {
    if (choices.seed_from_command_line && host::seed_value != h.seed) {
      std::fprintf(stderr, "quorvane: %s: the script is played from seed %u, not the --seed %u given\n", script.c_str(),
                   (unsigned)h.seed, (unsigned)host::seed_value);
      std::exit(2);
    }
    host::seed_given = true;
    host::seed_value = h.seed;
  }
  if (h.dos) host::dos = true;
  // These options are only ever switched on here, so a header without them leaves the command
  // line's choice standing.
  if (h.dos_clock || h.dos) host::dos_clock = true;
  if (h.no_mouse) host::mouse.present = false;
  host::pause_scale = h.pause_scale;
  if (h.time_given) settings.time_of_day_ms = h.time_of_day_ms;
  if (h.draws_given) host::resume_draws = h.draws;
  host::resume_clock_second = h.clock_second;
  host::resume_menu_focus = h.menu_focus;
  if (!h.version.empty() && h.version != qv::VERSION)
    std::fprintf(stderr, "quorvane: %s was recorded by version %s, this is %s: it may not play the same\n",
                 script.c_str(), h.version.c_str(), qv::VERSION);
}

}  // namespace

std::unique_ptr<host::Backend> headless_runner(const std::string& script, bool script_given,
                                               const RunChoices& choices) {
  headless::RunSettings settings;
  settings.captures = choices.captures;
  // With no script there is no header to apply, so the host settings stay as main made them.
  if (!script_given) return headless::make_backend(headless::Script{}, write_game_state, settings);
  auto file = std::make_unique<headless::ScriptFile>();
  if (!file->open(script)) {
    report(script, *file);
    std::exit(2);
  }
  // The header is read before the move below, which hands the script to the backend and leaves
  // file empty.
  apply_header(script, file->header(), choices, settings);
  return headless::make_backend(std::move(file), write_game_state, settings);
}

}  // namespace qv::app
