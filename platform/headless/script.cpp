/*
 * Turns a script's text into a flat list of commands and collects an error for each line it
 * refuses. load_script reads the file within a size limit and passes the text to parse_script,
 * which cuts it into lines and gives each usable one to a LineParser. A good line's commands join
 * the script in order; a bad line adds none, and parsing goes on so that one run reports all bad
 * lines. The words are views into the text, which must outlive the parsing, while the finished
 * commands hold their own strings.
 */
#include "platform/headless/script.h"

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/screen/screen.h"

namespace qv::headless {

namespace {

// The error messages for wait and click spell this limit out as 86400000, so change them together.
constexpr int64_t MAX_WAIT_MS = 24LL * 3600 * 1000;  // a day of virtual time
constexpr int DEFAULT_CLICK_MS = 100;

struct NamedKey {
  const char* name;
  int code;
  bool extended;
};

// The flag keeps equal codes apart: 72 is Up when extended and the letter H when not.
constexpr NamedKey NAMED_KEYS[] = {
    {"Enter", 13, false}, {"Esc", 27, false}, {"Backspace", 8, false}, {"Tab", 9, false},   {"Space", 32, false},
    {"Up", 72, true},     {"Down", 80, true}, {"Left", 75, true},      {"Right", 77, true}, {"Home", 71, true},
    {"End", 79, true},    {"PgUp", 73, true}, {"PgDn", 81, true},      {"Ins", 82, true},   {"Del", 83, true},
    {"F1", 59, true},     {"F2", 60, true},   {"F3", 61, true},        {"F4", 62, true},    {"F5", 63, true},
    {"F6", 64, true},     {"F7", 65, true},   {"F8", 66, true},        {"F9", 67, true},    {"F10", 68, true},
};

// A carriage return is no blank here, so split_words leaves one in the middle of a line attached
// to its word; trim removes it at the ends.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && (is_blank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (is_blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Runs of blanks never give empty words, and a blank line gives an empty list.
std::vector<std::string_view> split_words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_blank(s[i])) i++;
    size_t start = i;
    while (i < s.size() && !is_blank(s[i])) i++;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower is undefined for a negative char other than EOF.
           return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
         });
}

bool parse_number(std::string_view word, int64_t low, int64_t high, int64_t& out) {
  // from_chars alone would accept a minus sign and stop quietly at trailing letters; here only
  // digits pass. A number too large for 64 bits is refused below, and out changes only on success.
  if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size()) return false;
  if (v < low || v > high) return false;
  out = v;
  return true;
}

// Case counts here, unlike in the names of keys.
bool parse_button(std::string_view word, int& button) {
  if (word == "left")
    button = 0;
  else if (word == "right")
    button = 1;
  else if (word == "middle")
    button = 2;
  else
    return false;
  return true;
}

// Built by appending: GCC 12 at -O2 warns (-Wrestrict, wrongly) about
// "\"" + std::string(s).
std::string quoted(std::string_view s) {
  std::string q(1, '"');
  q.append(s);
  q += '"';
  return q;
}

// One line's commands, or an error message.
class LineParser {
 public:
  // The text must begin with the verb and hold at least one word: parse takes the first word
  // unchecked, and type, snapshot and dump cut the verb's length off the front.
  LineParser(int line, std::string_view text, std::vector<Command>& out) : line_(line), text_(text), out_(out) {}

  // Returns an empty string on success. Each branch checks its arguments before it adds a command,
  // so a refused line leaves the output as it was.
  std::string parse() {
    std::vector<std::string_view> words = split_words(text_);
    std::string_view verb = words[0];
    std::vector<std::string_view> args(words.begin() + 1, words.end());

    if (verb == "wait") {
      if (args.size() != 1) return "wait takes one number of milliseconds";
      int64_t ms;
      if (!parse_number(args[0], 0, MAX_WAIT_MS, ms))
        return "wait: " + quoted(args[0]) + " is not a number of milliseconds (0 to 86400000)";
      add_wait(ms);
    } else if (verb == "move") {
      if (args.size() != 2) return "move takes X and Y";
      int x, y;
      if (std::string e = position(args[0], args[1], x, y); !e.empty()) return "move: " + e;
      add_move(x, y);
    } else if (verb == "down" || verb == "up") {
      if (args.size() > 1) return std::string(verb) + " takes at most one button: left, right or middle";
      // Without a button name, down and up mean the left one.
      int button = 0;
      if (args.size() == 1 && !parse_button(args[0], button))
        return std::string(verb) + ": " + quoted(args[0]) + " is not a button (left, right or middle)";
      add_button(button, verb == "down");
    } else if (verb == "click") {
      if (args.size() != 2 && args.size() != 3) return "click takes X, Y and an optional hold in milliseconds";
      int x, y;
      if (std::string e = position(args[0], args[1], x, y); !e.empty()) return "click: " + e;
      int64_t hold = DEFAULT_CLICK_MS;
      if (args.size() == 3 && !parse_number(args[2], 0, MAX_WAIT_MS, hold))
        return "click: " + quoted(args[2]) + " is not a number of milliseconds (0 to 86400000)";
      // One click becomes four commands: click 10 20 is a move to 10, 20, left down, a wait of 100
      // ms and left up.
      add_move(x, y);
      add_button(0, true);
      add_wait(hold);
      add_button(0, false);
    } else if (verb == "key") {
      if (args.size() != 1) return "key takes one key name";
      int code;
      bool extended;
      if (!key_from_name(args[0], code, extended)) return "key: " + quoted(args[0]) + " is not a key";
      add_key(code, extended);
    } else if (verb == "type") {
      // The text is the rest of the line after one separator, spaces kept.
      std::string_view rest = text_.substr(verb.size());
      // Only one separator goes, so two spaces after type put one space in the text. Spaces at the
      // end are typed as well.
      if (!rest.empty()) rest.remove_prefix(1);
      while (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
      if (rest.empty()) return "type needs text to type";
      for (char c : rest) {
        unsigned char u = (unsigned char)c;
        // This refuses tabs too; Tab and Enter are sent with the key command.
        if (u < 32 || u > 126) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "0x%02X", u);
          return std::string("type: byte ") + hex + " is not a printable ASCII character";
        }
      }
      Command c = make(Command::Kind::Type);
      c.text = std::string(rest);
      out_.push_back(std::move(c));
    } else if (verb == "focus") {
      if (args.size() != 1 || (args[0] != "out" && args[0] != "in")) return "focus takes out or in";
      Command c = make(Command::Kind::Focus);
      c.away = args[0] == "out";
      out_.push_back(c);
    } else if (verb == "snapshot" || verb == "dump") {
      // The path is the rest of the line, so a file name may hold spaces inside but not at its
      // ends. Quotation marks would become part of the name.
      std::string_view path = trim(text_.substr(verb.size()));
      if (path.empty()) return std::string(verb) + " needs a file name";
      Command c = make(verb == "snapshot" ? Command::Kind::Snapshot : Command::Kind::Dump);
      c.path = std::string(path);
      out_.push_back(std::move(c));
    } else if (verb == "close") {
      if (!args.empty()) return "close takes nothing";
      out_.push_back(make(Command::Kind::Close));
    } else {
      return "unknown command " + quoted(verb);
    }
    return {};
  }

 private:
  Command make(Command::Kind kind) const {
    Command c;
    c.kind = kind;
    // The runner names this line when a capture fails.
    c.line = line_;
    return c;
  }
  void add_wait(int64_t ms) {
    Command c = make(Command::Kind::Wait);
    c.value = ms;
    out_.push_back(c);
  }
  void add_move(int x, int y) {
    Command c = make(Command::Kind::Move);
    c.x = x;
    c.y = y;
    out_.push_back(c);
  }
  void add_button(int button, bool down) {
    Command c = make(down ? Command::Kind::Down : Command::Kind::Up);
    c.button = button;
    out_.push_back(c);
  }
  void add_key(int code, bool extended) {
    Command c = make(Command::Kind::Key);
    c.code = code;
    c.extended = extended;
    out_.push_back(c);
  }
  // The limits come from the screen's size but the messages give them as numbers, so a change of
  // size must reach both. x may already be set when Y is refused.
  static std::string position(std::string_view xs, std::string_view ys, int& x, int& y) {
    int64_t v;
    if (!parse_number(xs, 0, screen::WIDTH - 1, v)) return "X " + quoted(xs) + " is not a column 0 to 639";
    x = (int)v;
    if (!parse_number(ys, 0, screen::HEIGHT - 1, v)) return "Y " + quoted(ys) + " is not a row 0 to 349";
    y = (int)v;
    return {};
  }

  int line_;
  std::string_view text_;
  std::vector<Command>& out_;
};

}  // namespace

// A single character stands for itself, so a is 97 and A is 65, while longer names ignore case.
// The blank is reached only as Space. On failure code and extended stay unset.
bool key_from_name(std::string_view name, int& code, bool& extended) {
  if (name.size() == 1) {
    unsigned char c = (unsigned char)name[0];
    if (c < 33 || c > 126) return false;
    code = c;
    extended = false;
    return true;
  }
  for (const NamedKey& k : NAMED_KEYS) {
    if (equal_ignoring_case(name, k.name)) {
      code = k.code;
      extended = k.extended;
      return true;
    }
  }
  return false;
}

ParseResult parse_script(std::string_view text) {
  ParseResult result;
  int line = 0;
  size_t pos = 0;
  // A final newline leads to one more, empty line, which is skipped. After the last line pos is
  // one past the size, and that ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    line++;
    pos = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);  // written on DOS or Windows

    // Leading blanks go; the rest stays as written (type keeps its spaces).
    while (!raw.empty() && is_blank(raw.front())) raw.remove_prefix(1);
    // Blank lines and comments still count in the numbering. A # after a command does not start a
    // comment but belongs to its arguments.
    if (trim(raw).empty() || raw.front() == '#') continue;
    // A NUL in a path would cut the name short wherever it is used as a C string.
    if (raw.find('\0') != std::string_view::npos) {
      result.errors.push_back({line, "the line holds a NUL byte"});
      continue;
    }
    std::vector<Command> commands;
    std::string error = LineParser(line, raw, commands).parse();
    if (!error.empty())
      result.errors.push_back({line, std::move(error)});
    else
      result.script.commands.insert(result.script.commands.end(), commands.begin(), commands.end());
  }
  return result;
}

// Read with stdio, not streams: the page's build links this file too, and
// streams would bring in the whole locale library.
ParseResult load_script(const std::string& path) {
  ParseResult r;
  struct stat st;
  // Some systems open a directory for reading and fail only at the first read, so it is caught
  // here with a clearer message. When stat itself fails, fopen below supplies the reason.
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    r.errors.push_back({0, "cannot read the script: it is a directory"});
    return r;
  }
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    r.errors.push_back({0, "cannot read the script: " + std::string(std::strerror(errno))});
    return r;
  }
  // Read in pieces up to the limit, so that an endless source such as
  // /dev/zero is refused instead of filling the memory.
  std::string text;
  // The limit is tested before each piece, so the text can pass it by at most one piece, which is
  // enough to tell that the script is too large.
  char piece[65536];
  size_t n;
  while (text.size() <= MAX_SCRIPT_BYTES && (n = std::fread(piece, 1, sizeof piece, in)) > 0) text.append(piece, n);
  // The error flag must be read before fclose, after which the stream is gone.
  bool bad = std::ferror(in) != 0;
  std::fclose(in);
  if (text.size() > MAX_SCRIPT_BYTES) {
    r.errors.push_back({0, "the script is larger than " + std::to_string(MAX_SCRIPT_BYTES / (1024 * 1024)) + " MiB"});
    return r;
  }
  if (bad) {
    r.errors.push_back({0, "cannot read the script"});
    return r;
  }
  return parse_script(text);
}

}  // namespace qv::headless
