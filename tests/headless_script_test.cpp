// The headless script reader: what each line becomes, and which lines are
// refused with which line number.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/script.h"

namespace {

using qv::headless::Command;
using qv::headless::parse_script;
using Kind = Command::Kind;

// A command as a short string, so a whole parse compares in one line.
std::string show(const Command& c) {
  // The switch has no default, so a compiler that checks enum switches can point out a Kind added
  // later without a case here.
  switch (c.kind) {
    case Kind::Wait: return "wait " + std::to_string(c.value);
    // The comma sets the result apart from the script's own "move 0 0", so a line merely echoed
    // back would not match.
    case Kind::Move: return "move " + std::to_string(c.x) + "," + std::to_string(c.y);
    // Buttons print as numbers: the table below expects left as 0, right as 1 and middle as 2,
    // with left when none is named.
    case Kind::Down: return "down " + std::to_string(c.button);
    case Kind::Up: return "up " + std::to_string(c.button);
    // The prefix keeps the two key sets apart where their codes overlap: the Up arrow is "xkey
    // 72", while a plain code 72, the letter H, would be "key 72".
    case Kind::Key: return std::string(c.extended ? "xkey " : "key ") + std::to_string(c.code);
    // The brackets make blanks at either end visible: "type  a #1" must give "type [ a #1]", with
    // the second space kept as text.
    case Kind::Type: return "type [" + c.text + "]";
    case Kind::Snapshot: return "snapshot [" + c.path + "]";
    case Kind::Dump: return "dump [" + c.path + "]";
    case Kind::Focus: return c.away ? "focus out" : "focus in";
    case Kind::Close: return "close";
  }
  // Reached only by a kind with no case above; no expected list holds "?", so the comparison
  // fails.
  return "?";
}

// Flattens a parse into one list, errors before commands whatever their order in the script. A
// good line that also raised an error, or gave one command too many, therefore fails the
// comparison.
std::vector<std::string> shown(const std::string& text) {
  auto r = parse_script(text);
  std::vector<std::string> out;
  for (const auto& e : r.errors) out.push_back("error " + std::to_string(e.line) + ": " + e.message);
  for (const auto& c : r.script.commands) out.push_back(show(c));
  return out;
}

using Lines = std::vector<std::string>;

TEST(HeadlessScript, EachGoodLineBecomesItsCommands) {
  struct Case {
    const char* line;
    // One line may become several commands, in the order they run: a click is a move, a press, a
    // wait and a release. The wait is 100 unless a third number is given, and a given 0 still
    // yields "wait 0".
    Lines expected;
  } cases[] = {
      {"wait 250", {"wait 250"}},
      {"wait 0", {"wait 0"}},
      {"move 0 0", {"move 0,0"}},
      {"move 639 349", {"move 639,349"}},
      {"   move\t12   34  ", {"move 12,34"}},
      {"down", {"down 0"}},
      {"down left", {"down 0"}},
      {"down right", {"down 1"}},
      {"up middle", {"up 2"}},
      {"click 575 333", {"move 575,333", "down 0", "wait 100", "up 0"}},
      {"click 10 20 0", {"move 10,20", "down 0", "wait 0", "up 0"}},
      {"click 10 20 750", {"move 10,20", "down 0", "wait 750", "up 0"}},
      {"key a", {"key 97"}},
      {"key #", {"key 35"}},
      {"key Enter", {"key 13"}},
      {"key enter", {"key 13"}},
      {"key Esc", {"key 27"}},
      {"key Backspace", {"key 8"}},
      {"key Tab", {"key 9"}},
      {"key Space", {"key 32"}},
      {"key Up", {"xkey 72"}},
      {"key Down", {"xkey 80"}},
      {"key Left", {"xkey 75"}},
      {"key Right", {"xkey 77"}},
      {"key Home", {"xkey 71"}},
      {"key End", {"xkey 79"}},
      {"key PgUp", {"xkey 73"}},
      {"key PgDn", {"xkey 81"}},
      {"key Ins", {"xkey 82"}},
      {"key Del", {"xkey 83"}},
      {"key F1", {"xkey 59"}},
      {"key F10", {"xkey 68"}},
      // type keeps everything after its one separator, spaces and # too
      {"type Ann", {"type [Ann]"}},
      {"type  a #1", {"type [ a #1]"}},
      {"type x\r", {"type [x]"}},
      {"type ~ ", {"type [~ ]"}},
      {"snapshot menu.png", {"snapshot [menu.png]"}},
      {"dump  out dir/state one.json  ", {"dump [out dir/state one.json]"}},
      {"focus out", {"focus out"}},
      {" focus  in ", {"focus in"}},
      {"close", {"close"}},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.line), c.expected) << "line: " << c.line;
}

TEST(HeadlessScript, BlankLinesCommentsAndLineEndsAreSkipped) {
  EXPECT_EQ(shown(""), Lines{});
  // An empty list means no commands and no errors either, since shown() would list both.
  EXPECT_EQ(shown("# only a comment\n\n   \n\t# indented comment\r\n"), Lines{});
  // The last line has no line end and must still count.
  EXPECT_EQ(shown("wait 5\r\n\r\n# pause\r\nkey b\r\nclose"), (Lines{"wait 5", "key 98", "close"}));
}

TEST(HeadlessScript, MalformedLinesAreRefusedWithTheirLineNumbers) {
  struct Case {
    const char* line;
    // Only a fragment of the message, so its other words can change without touching the table.
    const char* in_message;
  } cases[] = {
      {"jump 3", "unknown command \"jump\""},
      {"Wait 5", "unknown command"},
      {"wait", "wait takes one number"},
      {"wait 5 6", "wait takes one number"},
      {"wait -5", "not a number"},
      {"wait 1.5", "not a number"},
      {"wait 5ms", "not a number"},
      {"wait 86400001", "not a number"},
      {"wait 99999999999999999999999", "not a number"},
      {"move 10", "move takes X and Y"},
      {"move 640 10", "X \"640\""},
      {"move 10 350", "Y \"350\""},
      {"move -1 10", "X \"-1\""},
      {"move a b", "X \"a\""},
      {"down both", "not a button"},
      {"up left right", "at most one button"},
      {"click 10", "click takes X, Y"},
      {"click 10 20 30 40", "click takes X, Y"},
      {"click 10 20 soon", "not a number of milliseconds"},
      {"key", "key takes one key name"},
      {"key Ctrl C", "key takes one key name"},
      {"key F11", "\"F11\" is not a key"},
      {"key Return", "\"Return\" is not a key"},
      {"key \xC3\xA9", "is not a key"},
      {"type", "type needs text"},
      {"type ", "type needs text"},
      {"type caf\xC3\xA9", "not a printable ASCII character"},
      {"type a\tb", "not a printable ASCII character"},
      {"snapshot", "snapshot needs a file name"},
      {"dump   ", "dump needs a file name"},
      {"close now", "close takes nothing"},
      {"focus", "focus takes out or in"},
      {"focus away", "focus takes out or in"},
      {"focus out in", "focus takes out or in"},
      {"focus OUT", "focus takes out or in"},
  };
  // Several rows sit one step past a limit: 640 and 350 are refused where 639 and 349 pass above,
  // and 86400001 is one more than the longest wait.
  for (const Case& c : cases) {
    // The bad line stands third, after a comment and a good line.
    auto r = parse_script(std::string("# header\nwait 10\n") + c.line + "\nkey a\n");
    // Exactly one error also shows that the good lines around the bad one raise none. It must be
    // an ASSERT, because errors[0] is read next.
    ASSERT_EQ(r.errors.size(), 1u) << "line: " << c.line;
    EXPECT_EQ(r.errors[0].line, 3) << "line: " << c.line;
    EXPECT_NE(r.errors[0].message.find(c.in_message), std::string::npos)
        << "line: " << c.line << "\nmessage: " << r.errors[0].message;
  }
}

TEST(HeadlessScript, EveryBadLineIsReported) {
  auto r = parse_script("wait 1\nfly\nkey a\nmove 1\n\nkey Nope\n");
  ASSERT_EQ(r.errors.size(), 3u);
  EXPECT_EQ(r.errors[0].line, 2);
  EXPECT_EQ(r.errors[1].line, 4);
  EXPECT_EQ(r.errors[2].line, 6);
}

TEST(HeadlessScript, CommandsRememberTheirLine) {
  auto r = parse_script("\n# c\nclick 1 2\nsnapshot a.png\n");
  ASSERT_TRUE(r.errors.empty());
  ASSERT_EQ(r.script.commands.size(), 5u);
  for (int i = 0; i < 4; i++) EXPECT_EQ(r.script.commands[i].line, 3);
  EXPECT_EQ(r.script.commands[4].line, 4);
}

TEST(HeadlessScript, LoadingReportsAFileThatCannotBeRead) {
  auto missing = qv::headless::load_script("no-such-script.txt");
  ASSERT_EQ(missing.errors.size(), 1u);
  // Script lines count from 1, so 0 marks an error about the file as a whole.
  EXPECT_EQ(missing.errors[0].line, 0);
  EXPECT_NE(missing.errors[0].message.find("cannot read"), std::string::npos);

  // A directory needs its own case because on some systems opening one for reading succeeds and
  // only the read fails.
  auto directory = qv::headless::load_script(".");
  ASSERT_EQ(directory.errors.size(), 1u);
  EXPECT_NE(directory.errors[0].message.find("directory"), std::string::npos);

  { std::ofstream("loaded-script.txt") << "wait 7\nkey Esc\n"; }
  // The braces above end the stream's life, so the text is flushed and the file closed before it
  // is loaded here.
  auto good = qv::headless::load_script("loaded-script.txt");
  EXPECT_TRUE(good.errors.empty());
  EXPECT_EQ(good.script.commands.size(), 2u);
}

}  // namespace
