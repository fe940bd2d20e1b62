// The headless runner: no window, a virtual clock, input from a script.
//
// The clock starts at 12:00:00.00 (or the time of day a recording names)
// and moves only when the program reads input or pauses: a read that finds
// something new (input, a changed screen, a new second) is 1 ms, one that
// finds nothing new sleeps to the next thing due, the script's next command
// or the next second; a pause is its length. The script's commands run in
// order at those reads and pauses: captures run straight away, a wait holds
// everything after it until its time has passed (counted from the command
// before it), and the input changes that stand together (move, down, up,
// key, type, focus, close) are the last thing done at one read, handed to
// the game by the input feed's rules, so the game's polling sees a pointer
// move before the button that follows it. When the script has run out, the
// next input read closes the program; a pause never does.
#pragma once
#include <memory>
#include <string>

#include "dump/json_writer.h"
#include "platform/headless/script.h"
#include "platform/host/backend.h"

namespace qv::headless {

using dump::JsonWriter;

// Writes the game's own fields into the open top-level object of a dump
// (the platform cannot see the game's state).
using StateWriter = void (*)(JsonWriter& out);

// What a run fixes beyond its commands.
struct RunSettings {
  int64_t time_of_day_ms = 12 * 3600 * 1000;  // the time of day the run starts at
  // Off for a replay from elsewhere (--verify): its snapshot and dump lines
  // could name any file.
  bool captures = true;
};

std::unique_ptr<host::Backend> make_backend(std::unique_ptr<CommandSource> script, StateWriter game_state = nullptr,
                                            RunSettings settings = {});
std::unique_ptr<host::Backend> make_backend(Script script, StateWriter game_state = nullptr, RunSettings settings = {});

// The exit status of a run that would have ended with 0 but could not write
// one of its snapshots or dumps (the rest of the script still ran).
constexpr int CAPTURE_FAILED_STATUS = 3;

// Captures, also used by the runner's snapshot and dump commands. Both leave
// the program's state untouched and report a file that could not be written
// through error.
// The screen as an indexed-colour PNG: the 640 x 350 page in graphics mode
// (no pointer), the 80 x 25 screen rendered at 640 x 400 in text mode.
bool write_snapshot(const std::string& path, std::string& error);
// The state as one JSON object: the game's fields, then mouse, mode and (in
// text mode) text and attrs.
std::string dump_state(StateWriter game_state);
bool write_dump(const std::string& path, StateWriter game_state, std::string& error);

}  // namespace qv::headless
