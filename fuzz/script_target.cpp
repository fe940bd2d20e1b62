// Fuzzing the headless script parser with any text.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "platform/headless/script.h"
#include "platform/screen/screen.h"

namespace qvfuzz {

namespace {

constexpr const char* SCRIPT_TARGET = "script";

using qv::headless::Command;

// The line number is left out here; the caller checks it separately against n.
bool Same_command(const Command& a, const Command& b) {
  return a.kind == b.kind && a.value == b.value && a.x == b.x && a.y == b.y && a.button == b.button &&
         a.code == b.code && a.extended == b.extended && a.away == b.away && a.path == b.path && a.text == b.text;
}

// What the runner needs of a command to carry it out.
bool Runnable(const Command& c) {
  switch (c.kind) {
    case Command::Kind::Wait: return c.value >= 0 && c.value <= 24LL * 3600 * 1000;
    case Command::Kind::Move: return c.x >= 0 && c.x < qv::screen::WIDTH && c.y >= 0 && c.y < qv::screen::HEIGHT;
    case Command::Kind::Down:
    case Command::Kind::Up: return c.button >= 0 && c.button <= 2;
    case Command::Kind::Key: return c.code >= 1 && c.code <= 255;
    case Command::Kind::Type:
      if (c.text.empty()) return false;
      for (char ch : c.text)
        if ((unsigned char)ch < 32 || (unsigned char)ch > 126) return false;
      return true;
    case Command::Kind::Snapshot:
    case Command::Kind::Dump:
      return !c.path.empty() && c.path.find('\0') == std::string::npos && c.path.front() != ' ' && c.path.back() != ' ';
    case Command::Kind::Focus:
    case Command::Kind::Close: return true;
  }
  return false;
}

// The errors a line can have only for where it stands in the script.
bool For_its_place(const std::string& message) {
  return message.ends_with("must come before the first input command") || message.starts_with("a second ") ||
         message == "nothing may follow the end line";
}

}  // namespace

void Script_input(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  qv::headless::ParseResult whole = qv::headless::parse_script(text);

  std::vector<std::string_view> lines;
  for (size_t pos = 0;;) {
    size_t end = text.find('\n', pos);
    lines.push_back(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }

  int last = 0;
  for (const qv::headless::ScriptError& e : whole.errors) {
    if (e.line <= last || e.line > (int)lines.size())
      Broken(SCRIPT_TARGET, "an error names no line of the script, or one twice");
    if (e.message.empty()) Broken(SCRIPT_TARGET, "an error without a message");
    last = e.line;
  }
  last = 0;
  for (const Command& c : whole.script.commands) {
    if (c.line < last || c.line < 1 || c.line > (int)lines.size())
      Broken(SCRIPT_TARGET, "commands out of their lines' order");
    if (!Runnable(c)) Broken(SCRIPT_TARGET, "a command the runner cannot carry out");
    last = c.line;
  }

  // Each line stands on its own but for where it stands: alone it is
  // refused with the same message as in the script, or else it is good
  // alone and refused only for its place (a header line after the first
  // input, a second one, a line after the end); a good line gives the same
  // commands alone as in the script.
  size_t next_error = 0, next_command = 0;
  for (int n = 1; n <= (int)lines.size(); n++) {
    qv::headless::ParseResult alone = qv::headless::parse_script(lines[n - 1]);
    bool named = next_error < whole.errors.size() && whole.errors[next_error].line == n;
    if (!alone.errors.empty() && !named) Broken(SCRIPT_TARGET, "a line refused alone passes in the script");
    if (named) {
      const std::string& message = whole.errors[next_error++].message;
      if (!alone.errors.empty() && alone.errors[0].message != message)
        Broken(SCRIPT_TARGET, "a line's error reads differently alone and in the script");
      if (alone.errors.empty() && !For_its_place(message))
        Broken(SCRIPT_TARGET, "a good line refused for no reason of place");
      continue;
    }
    for (const Command& c : alone.script.commands) {
      if (next_command >= whole.script.commands.size() || whole.script.commands[next_command].line != n ||
          !Same_command(c, whole.script.commands[next_command]))
        Broken(SCRIPT_TARGET, "a line gives different commands alone and in the script");
      next_command++;
    }
  }
  if (next_command != whole.script.commands.size()) Broken(SCRIPT_TARGET, "commands that come from no line");
}

}  // namespace qvfuzz
