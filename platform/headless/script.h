// The headless runner's script: one command a line, run in order at the
// program's input reads and pauses. Parsing checks the whole script before
// the program starts, so a typo never surfaces halfway through a run.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::headless {

struct Command {
  enum class Kind {
    Wait,      // value: milliseconds
    Move,      // x, y
    Down,      // button
    Up,        // button
    Key,       // code (DOS code; extended keys read as 0 then code)
    Type,      // text: one key per character, all queued at once
    Focus,     // away: the window loses the focus (true) or gets it back
    Snapshot,  // path
    Dump,      // path
    Close,
  };
  Kind kind = Kind::Wait;
  int line = 0;           // where it stands in the script, for messages
  int64_t value = 0;      // Wait
  int x = 0, y = 0;       // Move
  int button = 0;         // Down, Up: 0 left, 1 right, 2 middle
  int code = 0;           // Key
  bool extended = false;  // Key
  bool away = false;      // Focus
  std::string path;       // Snapshot, Dump
  std::string text;       // Type
};

// `click` is spelled out here into a move, a press, a wait and a release.
struct Script {
  std::vector<Command> commands;
};

struct ScriptError {
  int line;
  std::string message;
};

struct ParseResult {
  Script script;
  std::vector<ScriptError> errors;  // empty when the script is good
};

ParseResult parse_script(std::string_view text);

// Reads and parses a script file; a file that cannot be read is one error
// at line 0.
ParseResult load_script(const std::string& path);

// The name of a key as a script writes it ("Enter", "F3", "a") to its DOS
// code; false for a name that is no key.
bool key_from_name(std::string_view name, int& code, bool& extended);

}  // namespace qv::headless
