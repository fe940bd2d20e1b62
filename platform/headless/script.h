// The headless runner's script: one command a line, run in order at the
// program's input reads and pauses. A script file is read as a stream, in
// two passes: the first checks every line before the program starts, so a
// typo never surfaces halfway through a run, and gathers the header (what a
// recording fixes before its first input: seed, options, the time of day);
// the second hands the runner one command at a time, so a long script
// costs no more memory than a short one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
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

// A best time a recording says it ends in: "ranked dizu9 0:04 ALI".
struct Claim {
  int column = 0;  // 0 Dari 8, 1 Dizu 9, 2 Vuzo 10
  int time = 0;    // minutes x 100 + seconds
  std::string name;
  int line = 0;
};

// What a recording fixes before its first input command, what it claims,
// and whether it ends as a finished recording does.
struct Header {
  std::string version;  // empty: no version line
  bool seed_given = false;
  uint32_t seed = 0;
  bool dos = false, dos_clock = false, no_mouse = false;  // option lines
  double pause_scale = 1.0;  // option --test-pause-scale S: a window test's shortened pauses
  bool time_given = false;
  int64_t time_of_day_ms = 0;  // the time of day when the run starts
  // A replay that begins at the menu before a puzzle: the numbers the
  // generator had given since it was seeded, and the puzzle clock's last
  // second seen (-1: none given).
  bool draws_given = false;
  uint64_t draws = 0;
  int clock_second = -1;
  int menu_focus = -1;  // the menu's focus among its five buttons (-1: none given)
  std::vector<Claim> claims;
  bool ended = false;  // an end line
};

struct ScriptError {
  int line;
  std::string message;
};

struct ParseResult {
  Script script;
  Header header;
  std::vector<ScriptError> errors;  // empty when the script is good
  size_t errors_left_out = 0;       // bad lines past the ones listed (files only)
};

// A whole script in memory (tests and the fuzzer; a run reads its file with
// ScriptFile).
ParseResult parse_script(std::string_view text);

// The largest script a run takes: far more than any run needs.
constexpr size_t MAX_SCRIPT_BYTES = 16 * 1024 * 1024;
// The longest line; a longer one is refused without being kept.
constexpr size_t MAX_LINE_BYTES = 64 * 1024;
// A file names at most this many bad lines, and counts the rest.
constexpr size_t MAX_ERRORS_LISTED = 100;

// Where the runner takes its commands from, one at a time.
class CommandSource {
 public:
  virtual ~CommandSource() = default;
  // The next command; false when there is none left.
  virtual bool next(Command& out) = 0;
};

// A parsed script's commands, in order.
std::unique_ptr<CommandSource> commands_of(Script script);

// A script file, checked whole by open() and then read a command at a time.
// A pipe or a device is copied aside as it is checked, so that it can be
// read a second time.
class LineChecker;
class ScriptFile : public CommandSource {
 public:
  ScriptFile();
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  ~ScriptFile() override;

  // Reads and checks the file; false when it cannot be read, is larger than
  // MAX_SCRIPT_BYTES (one error at line 0) or has bad lines.
  bool open(const std::string& path);
  const Header& header() const { return checked_.header; }
  const std::vector<ScriptError>& errors() const { return checked_.errors; }
  size_t errors_left_out() const { return checked_.errors_left_out; }

  bool next(Command& out) override;

 private:
  class Lines;
  std::FILE* file_ = nullptr;
  std::unique_ptr<Lines> lines_;
  ParseResult checked_;           // the header and errors; its commands stay empty
  std::vector<Command> pending_;  // the rest of the line being read
  size_t next_pending_ = 0;
  int line_ = 0;
  std::unique_ptr<LineChecker> checker_;
};

// A puzzle's name as a player reads it ("Dari 8"), by column (its word in
// a ranked line is host::ranked_game_word's).
const char* claim_game_name(int column);

}  // namespace qv::headless
