// Reading script lines: what each one becomes, and why a bad one is refused.
#include "platform/headless/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/headless/script_lines.h"
#include "platform/host/key_names.h"
#include "platform/host/recorder.h"
#include "platform/screen/screen.h"

namespace qv::headless {

namespace {

// Turns script text into runner commands and header facts, one line at a time. LineChecker::check
// refuses lines that are too long, hold a NUL or break the order rules, then hands the rest to a
// LineParser, which appends commands to the caller's list or fills in a Header. An empty string
// means success all the way up; any other string is the message for that line. What has been seen
// so far lives in the checker, so one checker must be given a script's lines in order.
// parse_script does this for text in memory, and VectorSource then hands the commands out one by
// one.
constexpr int64_t MAX_WAIT_MS = 24LL * 3600 * 1000;  // a day of virtual time
constexpr int DEFAULT_CLICK_MS = 100;
constexpr int64_t START_UP_DRAWS = 100;  // start-up's discarded numbers
constexpr int64_t MAX_DRAWS = 1000000000;
constexpr int NAME_LENGTH = 10;  // as the name entry takes it

// Indexed by Claim::column, so the order must match the column numbers that ranked() takes from
// host::ranked_game_word.
constexpr const char* GAME_NAMES[3] = {"Dari 8", "Dizu 9", "Vuzo 10"};

// The header's commands, each with its bit in LineChecker::header_seen_.
constexpr const char* HEADER_VERBS[] = {"version", "seed", "time", "draws", "clock-second", "menu-focus"};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Also drops carriage returns at both ends, which split_words does not count as blanks.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (is_blank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (is_blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The words are views into s, not copies, so they last only as long as the line's buffer. ranked()
// relies on this to find a word's offset in the line.
std::vector<std::string_view> split_words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_blank(s[i])) i++;
    size_t start = i;
    while (i < s.size() && !is_blank(s[i])) i++;
    // Trailing blanks leave start at the end of the string; without this test they would add an
    // empty last word.
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

bool all_digits(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Accepts low to high inclusive and writes out only on success, so a caller's default survives a
// refused word. Leading zeros are fine: "007" gives 7.
bool parse_number(std::string_view word, int64_t low, int64_t high, int64_t& out) {
  // from_chars alone would take a minus sign; this keeps signs out and refuses an empty word.
  if (!all_digits(word)) return false;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // A run of digits too long for 64 bits ends here with a range error instead of wrapping round.
  if (ec != std::errc() || end != word.data() + word.size()) return false;
  if (v < low || v > high) return false;
  out = v;
  return true;
}

// Exactly `digits` digits, as in a time of day.
bool parse_fixed(std::string_view word, size_t digits, int64_t high, int64_t& out) {
  return word.size() == digits && parse_number(word, 0, high, out);
}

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

// The first byte outside printable ASCII, as "0x09"; empty when none.
std::string unprintable_in(std::string_view text, unsigned char low, unsigned char high) {
  for (char c : text) {
    // char may be signed, and a byte such as 0xE9 would then compare as negative and print wrongly
    // in the message.
    unsigned char u = (unsigned char)c;
    if (u < low || u > high) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", u);
      return hex;
    }
  }
  return {};
}

// The rest of the line after the verb and one separator, spaces kept.
std::string_view rest_after(std::string_view text, std::string_view verb) {
  // Counts on text starting with the verb itself, which holds because check() has removed the
  // leading blanks. One separator goes, so "type  hi" with two spaces yields " hi".
  std::string_view rest = text.substr(verb.size());
  if (!rest.empty()) rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
  return rest;
}

// These are the verbs after which header lines are refused. wait, snapshot and dump are not among
// them, so they may stand before a seed or time line.
bool is_input_verb(std::string_view verb) {
  for (const char* v : {"move", "down", "up", "click", "key", "type", "focus", "close"})
    if (verb == v) return true;
  return false;
}

// One line's commands or header, or an error message.
class LineParser {
 public:
  LineParser(int line, std::string_view text, std::vector<Command>& out, Header& header)
      : line_(line), text_(text), out_(out), header_(header) {}

  std::string parse() {
    // words[0] needs at least one word; check() returns early on blank lines, so parse() never
    // sees one.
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
      // A bare "down" or "up" means the left button.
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
      // Pushed only after every argument has passed. "click 10 20" becomes move 10 20, down, wait
      // 100, up; the wait keeps press and release apart.
      add_move(x, y);
      add_button(0, true);
      add_wait(hold);
      add_button(0, false);
    } else if (verb == "key") {
      if (args.size() != 1) return "key takes one key name";
      int code;
      bool extended;
      if (!host::key_from_name(args[0], code, extended)) return "key: " + quoted(args[0]) + " is not a key";
      Command c = make(Command::Kind::Key);
      c.code = code;
      c.extended = extended;
      out_.push_back(c);
    } else if (verb == "type") {
      // Taken from the raw line, not from args, because splitting into words would lose runs of
      // spaces.
      std::string_view rest = rest_after(text_, verb);
      if (rest.empty()) return "type needs text to type";
      if (std::string bad = unprintable_in(rest, 32, 126); !bad.empty())
        return "type: byte " + bad + " is not a printable ASCII character";
      Command c = make(Command::Kind::Type);
      c.text = std::string(rest);
      out_.push_back(std::move(c));
    } else if (verb == "focus") {
      if (args.size() != 1 || (args[0] != "out" && args[0] != "in")) return "focus takes out or in";
      Command c = make(Command::Kind::Focus);
      c.away = args[0] == "out";
      out_.push_back(c);
    } else if (verb == "snapshot" || verb == "dump") {
      // The whole rest of the line is the path, so a file name may contain blanks inside but not
      // at its ends.
      std::string_view path = trim(text_.substr(verb.size()));
      if (path.empty()) return std::string(verb) + " needs a file name";
      Command c = make(verb == "snapshot" ? Command::Kind::Snapshot : Command::Kind::Dump);
      c.path = std::string(path);
      out_.push_back(std::move(c));
    } else if (verb == "close") {
      if (!args.empty()) return "close takes nothing";
      out_.push_back(make(Command::Kind::Close));
    } else {
      // Verbs that give no command end up here, and header_line also reports the unknown ones.
      return header_line(verb, args);
    }
    return {};
  }

 private:
  // The lines a recording starts with, its claims and its end.
  std::string header_line(std::string_view verb, const std::vector<std::string_view>& args) {
    int64_t v;
    if (verb == "version") {
      if (args.size() != 1 || !unprintable_in(args[0], 33, 126).empty())
        return "version takes the version of the game that recorded the script, such as 1.1";
      header_.version = std::string(args[0]);
    } else if (verb == "seed") {
      if (args.size() != 1 || !parse_number(args[0], 0, UINT32_MAX, v))
        return "seed takes a whole number from 0 to 4294967295";
      // Tells a given seed of 0 from no seed line at all.
      header_.seed_given = true;
      header_.seed = (uint32_t)v;
    } else if (verb == "option") {
      // The one option with a value, so it is tried before the test below that insists on a single
      // argument.
      if (args.size() == 2 && args[0] == "--test-pause-scale") {
        std::string share(args[1]);
        char* end = nullptr;
        double s = std::strtod(share.c_str(), &end);
        // Text left after the number, as in "0.5x", is refused. The range test is written as a
        // negation so that NaN, which fails every comparison, is refused too.
        if (*end != '\0' || !(s > 0 && s <= 1)) return "option --test-pause-scale takes a share above 0 and up to 1";
        header_.pause_scale = s;
        return {};
      }
      if (args.size() != 1 || (args[0] != "--dos" && args[0] != "--dos-clock" && args[0] != "--no-mouse"))
        return "option takes --dos, --dos-clock or --no-mouse";
      (args[0] == "--dos" ? header_.dos : args[0] == "--dos-clock" ? header_.dos_clock : header_.no_mouse) = true;
    } else if (verb == "time") {
      if (args.size() != 1 || !time_of_day(args[0], v)) return "time takes a time of day as HH:MM:SS.mmm";
      header_.time_given = true;
      header_.time_of_day_ms = v;
    } else if (verb == "draws") {
      if (args.size() != 1 || !parse_number(args[0], START_UP_DRAWS, MAX_DRAWS, v))
        return "draws takes the numbers drawn since the seed, 100 (start-up's) to 1000000000";
      header_.draws_given = true;
      header_.draws = (uint64_t)v;
    } else if (verb == "clock-second") {
      if (args.size() != 1 || !parse_number(args[0], 0, 59, v)) return "clock-second takes a second 0 to 59";
      header_.clock_second = (int)v;
    } else if (verb == "menu-focus") {
      if (args.size() != 1 || !parse_number(args[0], 0, 4, v)) return "menu-focus takes a button 0 to 4";
      header_.menu_focus = (int)v;
    } else if (verb == "ranked") {
      return ranked(args);
    } else if (verb == "end") {
      if (!args.empty()) return "end takes nothing";
      header_.ended = true;
    } else {
      return "unknown command " + quoted(verb);
    }
    return {};
  }

  // "ranked GAME M:SS NAME": the name is the rest of the line, as typed.
  std::string ranked(const std::vector<std::string_view>& args) {
    const char* usage = "ranked takes a puzzle (dari8, dizu9 or vuzo10), a time as M:SS and the name";
    if (args.size() < 2) return usage;
    Claim claim;
    claim.line = line_;
    // Stands for "no match" until the loop finds the word; the field's default of 0 would pass for
    // the first puzzle.
    claim.column = -1;
    for (int c = 0; c < 3; c++)
      if (args[0] == host::ranked_game_word(c)) claim.column = c;
    if (claim.column < 0)
      return std::string("ranked: ") + quoted(args[0]) + " is not a puzzle (dari8, dizu9 or vuzo10)";
    std::string_view t = args[1];
    size_t colon = t.find(':');
    int64_t min, sec;
    // Seconds may run to 99 here, not 59, but 99:99 would make 9999 and is refused. "0:04" gives 0
    // * 100 + 4 = 4.
    if (colon == std::string_view::npos || !parse_number(t.substr(0, colon), 0, 99, min) ||
        !parse_fixed(t.substr(colon + 1), 2, 99, sec) || min * 100 + sec >= 9999)
      return "ranked: " + quoted(t) + " is not a best time (0:00 to 99:98)";
    claim.time = (int)(min * 100 + sec);
    // After the time and one separator; the time is the line's third word.
    std::string_view after_time = text_.substr((size_t)(t.data() - text_.data()) + t.size());
    // In "ranked dizu9 0:04 ALI" the time starts at offset 13 and is 4 long, so the rest is " ALI"
    // and the name "ALI". Further blanks stay part of the name, and an empty name is accepted.
    if (!after_time.empty()) after_time.remove_prefix(1);
    while (!after_time.empty() && after_time.back() == '\r') after_time.remove_suffix(1);
    if (after_time.size() > (size_t)NAME_LENGTH) return "ranked: a name has at most 10 characters";
    // The upper limit is 122, the letter z, so the braces, bar and tilde that type accepts are
    // refused in a name.
    if (std::string bad = unprintable_in(after_time, 32, 122); !bad.empty())
      return "ranked: byte " + bad + " cannot be in a name";
    claim.name = std::string(after_time);
    header_.claims.push_back(std::move(claim));
    return {};
  }

  static bool time_of_day(std::string_view word, int64_t& ms) {
    int64_t h, m, s, f;
    // The fixed length and separator places make the substr calls below safe. "13:05:09.250" gives
    // ((13 * 60 + 5) * 60 + 9) * 1000 + 250 = 47109250.
    if (word.size() != 12 || word[2] != ':' || word[5] != ':' || word[8] != '.') return false;
    if (!parse_fixed(word.substr(0, 2), 2, 23, h) || !parse_fixed(word.substr(3, 2), 2, 59, m) ||
        !parse_fixed(word.substr(6, 2), 2, 59, s) || !parse_fixed(word.substr(9, 3), 3, 999, f))
      return false;
    ms = ((h * 60 + m) * 60 + s) * 1000 + f;
    return true;
  }

  // Stamps the line number on each command, so all four commands of a click carry the same one.
  Command make(Command::Kind kind) const {
    Command c;
    c.kind = kind;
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
  Header& header_;
};

// Each command is moved out as it is handed over, so the list can be run through only once.
class VectorSource : public CommandSource {
 public:
  explicit VectorSource(Script script) : commands_(std::move(script.commands)) {}
  bool next(Command& out) override {
    if (at_ >= commands_.size()) return false;
    out = std::move(commands_[at_++]);
    return true;
  }

 private:
  std::vector<Command> commands_;
  size_t at_ = 0;
};

}  // namespace

std::string LineChecker::too_long() {
  return "the line is longer than " + std::to_string(MAX_LINE_BYTES / 1024) + " KiB";
}

// Appends the line's commands to out and updates header, or returns a message and leaves both as
// they were. Blank lines and # comments succeed without adding anything, even after the end line.
std::string LineChecker::check(int line, std::string_view raw, std::vector<Command>& out, Header& header) {
  // Whatever it holds: a file's reader never keeps such a line.
  if (raw.size() > MAX_LINE_BYTES) return too_long();
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);  // written on DOS or Windows
  // Leading blanks go; the rest stays as written (type keeps its spaces).
  while (!raw.empty() && is_blank(raw.front())) raw.remove_prefix(1);
  if (trim(raw).empty() || raw.front() == '#') return {};
  if (raw.find('\0') != std::string_view::npos) return "the line holds a NUL byte";
  if (ended_) return "nothing may follow the end line";

  // The blank test above guarantees a first word.
  std::string_view verb = split_words(raw)[0];
  int header_bit = -1;
  for (int i = 0; i < (int)std::size(HEADER_VERBS); i++)
    if (verb == HEADER_VERBS[i]) header_bit = i;
  // option may be repeated, so it has no bit in header_seen_, but it must still come before input.
  // ranked and end are not counted as header lines here and may follow input.
  bool header_line = header_bit >= 0 || verb == "option";
  if (header_line && input_seen_) return std::string(verb) + " must come before the first input command";
  if (header_bit >= 0 && (header_seen_ >> header_bit & 1)) return "a second " + std::string(verb) + " line";

  Header scratch = header;  // a bad line leaves the header as it was
  size_t had = out.size();
  std::string error = LineParser(line, raw, out, scratch).parse();
  if (!error.empty()) {
    out.resize(had);
    return error;
  }
  header = std::move(scratch);
  // The flags change only once the line has been accepted, so a mistyped seed line does not make a
  // correct one after it count as a second.
  if (header_bit >= 0) header_seen_ |= 1u << header_bit;
  if (is_input_verb(verb)) input_seen_ = true;
  if (verb == "end") ended_ = true;
  return {};
}

const char* claim_game_name(int column) { return column >= 0 && column < 3 ? GAME_NAMES[column] : "?"; }

ParseResult parse_script(std::string_view text) {
  ParseResult result;
  LineChecker checker;
  int line = 0;
  size_t pos = 0;
  // The <= lets a last line without a newline, or an empty text, be read to its end. Text that
  // ends in a newline gives one extra empty line, which check() ignores.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    line++;
    pos = end + 1;
    std::string error = checker.check(line, raw, result.script.commands, result.header);
    // Checking goes on after a bad line, so one pass reports them all. Nothing is capped here, and
    // errors_left_out stays 0.
    if (!error.empty()) result.errors.push_back({line, std::move(error)});
  }
  return result;
}

std::unique_ptr<CommandSource> commands_of(Script script) { return std::make_unique<VectorSource>(std::move(script)); }

}  // namespace qv::headless
