// The headless script reader: what each line becomes, and which lines are
// refused with which line number.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/script.h"

namespace headless_script_test {

using qv::headless::Command;
using qv::headless::parse_script;
using Kind = Command::Kind;

// A command as a short string, so a whole parse compares in one line.
std::string show(const Command& c) {
  // Only the fields that belong to the kind are read, so a stale value in another field cannot
  // fail a comparison. There is no default case; the "?" after the switch catches a kind that has
  // no case here.
  switch (c.kind) {
    case Kind::Wait: return "wait " + std::to_string(c.value);
    case Kind::Move: return "move " + std::to_string(c.x) + "," + std::to_string(c.y);
    case Kind::Down: return "down " + std::to_string(c.button);
    case Kind::Up: return "up " + std::to_string(c.button);
    // The prefix keeps two number ranges apart: "key Up" gives "xkey 72", while a plain 72 would
    // be the ASCII letter H.
    case Kind::Key: return std::string(c.extended ? "xkey " : "key ") + std::to_string(c.code);
    // The brackets make blanks at either end visible, so "type ~ " must show as "type [~ ]" and a
    // trimmed space fails the test.
    case Kind::Type: return "type [" + c.text + "]";
    case Kind::Snapshot: return "snapshot [" + c.path + "]";
    case Kind::Dump: return "dump [" + c.path + "]";
    case Kind::Focus: return c.away ? "focus out" : "focus in";
    case Kind::Close: return "close";
  }
  return "?";
}

// Errors go in front of the commands, so a line that is refused by surprise fails the comparison
// with its own message in the output instead of just a missing command.
std::vector<std::string> shown(const std::string& text) {
  auto r = parse_script(text);
  std::vector<std::string> out;
  for (const auto& e : r.errors) out.push_back("error " + std::to_string(e.line) + ": " + e.message);
  for (const auto& c : r.script.commands) out.push_back(show(c));
  return out;
}

using Lines = std::vector<std::string>;

// One line may give several commands: a click becomes a move, a press, a wait and a release. The
// wait is 100 unless a third number replaces it, and 0 is a valid hold, so "click 10 20 0" still
// yields "wait 0".
TEST(HeadlessScript, EachGoodLineBecomesItsCommands) {
  struct Case {
    const char* line;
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
  // EXPECT lets the remaining rows run after a failure, and the streamed line tells which row it
  // was.
  for (const Case& c : cases) EXPECT_EQ(shown(c.line), c.expected) << "line: " << c.line;
}

TEST(HeadlessScript, BlankLinesCommentsAndLineEndsAreSkipped) {
  EXPECT_EQ(shown(""), Lines{});
  EXPECT_EQ(shown("# only a comment\n\n   \n\t# indented comment\r\n"), Lines{});
  // The CR before each newline must go before the words are read; left in place, the key name
  // would be "b" with a CR attached and not the single character 98. The last line also counts
  // without a newline.
  EXPECT_EQ(shown("wait 5\r\n\r\n# pause\r\nkey b\r\nclose"), (Lines{"wait 5", "key 98", "close"}));
}

// Several rows sit just past a limit: X 640 and Y 350 follow the 639 and 349 accepted above, and
// 86400001 is one more than the milliseconds in a day (24 * 60 * 60 * 1000). The 23-digit number
// must be refused too, not wrapped round to a small value.
TEST(HeadlessScript, MalformedLinesAreRefusedWithTheirLineNumbers) {
  struct Case {
    const char* line;
    // A fragment looked for anywhere in the message, so the wording around it can change without
    // breaking the row.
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
  for (const Case& c : cases) {
    // The bad line stands third, after a comment and a good line.
    auto r = parse_script(std::string("# header\nwait 10\n") + c.line + "\nkey a\n");
    // This has to be an ASSERT because errors[0] is read next. It also demands that one bad line
    // gives exactly one error and that its good neighbours give none.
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

// What a recording's first lines fix, what it claims, and how it ends.
TEST(HeadlessScript, HeaderLinesFixTheRunAndClaimsAreKept) {
  auto r = parse_script(
      "# a recording\nversion 1.1\nseed 4294967295\noption --dos-clock\noption --no-mouse\ntime 23:59:58.250\n"
      "draws 312\nclock-second 59\nmenu-focus 4\nwait 5\nranked dizu9 0:04 A B \nmove 1 2\nranked vuzo10 99:98\nranked "
      "dari8 12:07 "
      " x(z)\nend\n\n# done\n");
  // The streamed part is evaluated only when the assertion fails, so errors[0] is not touched
  // while the list is empty.
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].line << ": " << r.errors[0].message;
  const qv::headless::Header& h = r.header;
  EXPECT_EQ(h.version, "1.1");
  EXPECT_TRUE(h.seed_given);
  // The largest value 32 unsigned bits can hold; the next test has 4294967296 refused.
  EXPECT_EQ(h.seed, 4294967295u);
  EXPECT_TRUE(h.dos_clock);
  EXPECT_TRUE(h.no_mouse);
  EXPECT_TRUE(h.time_given);
  // Milliseconds since midnight: 23:59:58 is 86398 seconds, so the value is 86398250.
  EXPECT_EQ(h.time_of_day_ms, ((23 * 60 + 59) * 60 + 58) * 1000 + 250);
  EXPECT_TRUE(h.draws_given);
  EXPECT_EQ(h.draws, 312u);
  EXPECT_EQ(h.clock_second, 59);
  EXPECT_EQ(h.menu_focus, 4);
  EXPECT_TRUE(h.ended);
  ASSERT_EQ(h.claims.size(), 3u);
  EXPECT_EQ(h.claims[0].column, 1);
  // A claimed time is minutes * 100 + seconds, not a count of seconds: 0:04 is 4 and 12:07 is
  // 1207. Seconds above 59 are accepted, as 99:98 giving 9998 shows, but the next test has 99:99
  // refused.
  EXPECT_EQ(h.claims[0].time, 4);
  EXPECT_EQ(h.claims[0].name, "A B ") << "the name as typed, spaces and all";
  EXPECT_EQ(h.claims[1].column, 2);
  EXPECT_EQ(h.claims[1].time, 9998);
  // The name may be left out altogether; the claim is kept with an empty one.
  EXPECT_EQ(h.claims[1].name, "");
  EXPECT_EQ(h.claims[2].time, 1207);
  // Two spaces follow the time in the script: the first is the separator and the second belongs to
  // the name.
  EXPECT_EQ(h.claims[2].name, " x(z)");
  EXPECT_EQ(h.claims[2].line, 14);
  // Only the wait and the move are commands for the runner.
  EXPECT_EQ(shown("seed 1\nwait 5\nranked dizu9 0:04 A\nmove 1 2\nend\n"), (Lines{"wait 5", "move 1,2"}));

  auto none = parse_script("wait 5\n");
  EXPECT_TRUE(none.header.version.empty());
  EXPECT_FALSE(none.header.seed_given || none.header.time_given || none.header.draws_given || none.header.ended);
  // The field's unset value is -1 because 0 is a real second; the fields above have a separate
  // flag or an empty string for this.
  EXPECT_EQ(none.header.clock_second, -1);
}

TEST(HeadlessScript, BadOrMisplacedHeaderLinesAreRefused) {
  struct Case {
    const char* script;
    // The line the error must name, or 0 for a script that must be accepted. The one such row
    // shows that a wait does not close the header, whereas a move, key or click does.
    int line;
    const char* in_message;
  } cases[] = {
      {"version\n", 1, "version takes"},
      {"version 1.1 beta\n", 1, "version takes"},
      {"seed 4294967296\n", 1, "seed takes"},
      {"seed -1\n", 1, "seed takes"},
      {"option --fullscreen\n", 1, "option takes --dos, --dos-clock or --no-mouse"},
      {"time 12:00:00\n", 1, "HH:MM:SS.mmm"},
      {"time 24:00:00.000\n", 1, "HH:MM:SS.mmm"},
      {"time 1:00:00.000\n", 1, "HH:MM:SS.mmm"},
      {"draws 99\n", 1, "draws takes"},
      {"clock-second 60\n", 1, "clock-second takes"},
      {"menu-focus 5\n", 1, "menu-focus takes"},
      {"ranked\n", 1, "ranked takes"},
      {"ranked dizu 0:04 A\n", 1, "not a puzzle"},
      {"ranked dizu9 0:4 A\n", 1, "not a best time"},
      {"ranked dizu9 99:99\n", 1, "not a best time"},
      {"ranked dizu9 4 A\n", 1, "not a best time"},
      {"ranked dizu9 0:04 ABCDEFGHIJK\n", 1, "at most 10 characters"},
      {"ranked dizu9 0:04 a|b\n", 1, "cannot be in a name"},
      {"end now\n", 1, "end takes nothing"},
      // Where a line stands.
      {"wait 10\nseed 3\nmove 1 1\n", 0, ""},
      {"move 1 1\nseed 3\n", 2, "seed must come before the first input command"},
      {"key a\noption --dos-clock\n", 2, "option must come before the first input command"},
      {"click 1 1\ntime 00:00:00.000\n", 2, "time must come before"},
      {"seed 3\nseed 3\n", 2, "a second seed line"},
      {"version 1.1\nversion 1.1\n", 2, "a second version line"},
      {"end\nwait 10\n", 2, "nothing may follow the end line"},
      {"end\nend\n", 2, "nothing may follow the end line"},
  };
  for (const Case& c : cases) {
    auto r = parse_script(c.script);
    if (c.line == 0) {
      EXPECT_TRUE(r.errors.empty()) << c.script;
      continue;
    }
    ASSERT_EQ(r.errors.size(), 1u) << c.script;
    EXPECT_EQ(r.errors[0].line, c.line) << c.script;
    EXPECT_NE(r.errors[0].message.find(c.in_message), std::string::npos) << c.script << "\n" << r.errors[0].message;
  }
  // A refused header line fixes nothing.
  auto r = parse_script("move 1 1\nseed 3\n");
  // A line refused for its place must leave no trace in the header, even though "seed 3" is well
  // formed by itself.
  EXPECT_FALSE(r.header.seed_given);
}

TEST(HeadlessScript, LoadingReportsAFileThatCannotBeRead) {
  qv::headless::ScriptFile missing;
  EXPECT_FALSE(missing.open("no-such-script.txt"));
  ASSERT_EQ(missing.errors().size(), 1u);
  // Line numbers start at 1, so 0 marks an error that concerns the file as a whole.
  EXPECT_EQ(missing.errors()[0].line, 0);
  EXPECT_NE(missing.errors()[0].message.find("cannot read"), std::string::npos);

  qv::headless::ScriptFile directory;
  EXPECT_FALSE(directory.open("."));
  ASSERT_EQ(directory.errors().size(), 1u);
  EXPECT_NE(directory.errors()[0].message.find("directory"), std::string::npos);

  { std::ofstream("loaded-script.txt") << "wait 7\nkey Esc\n"; }
  // The stream that wrote the file was a temporary in the block above, so it is already flushed
  // and closed when the file is opened here.
  qv::headless::ScriptFile good;
  EXPECT_TRUE(good.open("loaded-script.txt"));
  EXPECT_TRUE(good.errors().empty());
  Command c;
  // The && stops at the first false, so the fields of c are compared only if next delivered a
  // command.
  EXPECT_TRUE(good.next(c) && c.kind == Kind::Wait && c.value == 7);
  EXPECT_TRUE(good.next(c) && c.kind == Kind::Key && c.code == 27);
  EXPECT_FALSE(good.next(c));
}

// All the commands of a script file, read as the runner reads them.
std::vector<std::string> streamed(qv::headless::ScriptFile& file) {
  std::vector<std::string> out;
  // The line number is part of each string, so comparing with in_memory also checks that both
  // readers count lines alike.
  for (Command c; file.next(c);) out.push_back(show(c) + " @" + std::to_string(c.line));
  return out;
}

std::vector<std::string> in_memory(const std::string& text) {
  std::vector<std::string> out;
  for (const Command& c : parse_script(text).script.commands) out.push_back(show(c) + " @" + std::to_string(c.line));
  return out;
}

// A file's lines are judged as the same text in memory would be, a line
// at most 64 KiB long (a longer one is refused without being kept), and a
// file with many bad lines names the first hundred and counts the rest.
TEST(HeadlessScript, AFileIsReadAsAStreamLineByLine) {
  // One byte short of the limit, because the '#' put in front makes the line exactly
  // MAX_LINE_BYTES long. The type line reaches the same length with 5 bytes for "type " and
  // MAX_LINE_BYTES - 5 letters. Both must pass.
  std::string longest(qv::headless::MAX_LINE_BYTES - 1, 'x');
  std::string text = "# recorded\r\nseed 9\r\nclick 1 2\n#" + longest + "\ntype " +
                     std::string(qv::headless::MAX_LINE_BYTES - 5, 'a') + "\nwait 3\nkey F3\nranked dizu9 0:04 Al\nend";
  { std::ofstream("stream.txt", std::ios::binary) << text; }
  qv::headless::ScriptFile file;
  ASSERT_TRUE(file.open("stream.txt"));
  // The header is complete as soon as open returns, before any command has been taken with next.
  EXPECT_EQ(file.header().seed, 9u);
  EXPECT_TRUE(file.header().ended);
  EXPECT_EQ(streamed(file), in_memory(text));

  // Here the '#' comes on top of MAX_LINE_BYTES characters, one byte too many. The length rule
  // holds even for a comment, which would otherwise be skipped.
  std::string too_long = "wait 1\n#" + std::string(qv::headless::MAX_LINE_BYTES, 'x') + "\nwait 2\nfly\n";
  { std::ofstream("too-long.txt", std::ios::binary) << too_long; }
  qv::headless::ScriptFile refused;
  EXPECT_FALSE(refused.open("too-long.txt"));
  ASSERT_EQ(refused.errors().size(), 2u);
  EXPECT_EQ(refused.errors()[0].line, 2);
  EXPECT_NE(refused.errors()[0].message.find("longer than 64 KiB"), std::string::npos);
  EXPECT_EQ(refused.errors()[1].line, 4) << "lines after a long one keep their numbers";
  EXPECT_EQ(parse_script(too_long).errors.size(), 2u);

  {
    // The enclosing block closes this stream, so all 150 lines are on disk before the file is
    // opened below.
    std::ofstream many("many.txt");
    for (int i = 0; i < 150; i++) many << "fly\n";
  }
  qv::headless::ScriptFile listed;
  EXPECT_FALSE(listed.open("many.txt"));
  EXPECT_EQ(listed.errors().size(), qv::headless::MAX_ERRORS_LISTED);
  EXPECT_EQ(listed.errors_left_out(), 150 - qv::headless::MAX_ERRORS_LISTED);
  Command c;
  EXPECT_FALSE(listed.next(c)) << "a refused script gives no commands";
}

// A pipe cannot be read twice: it is copied aside while it is checked.
TEST(HeadlessScript, APipeIsReadToo) {
  // A pipe left behind by an earlier run would make mkfifo fail, since it does not replace an
  // existing name.
  std::remove("script.fifo");
  ASSERT_EQ(mkfifo("script.fifo", 0600), 0);
  // The writer needs its own thread: opening a pipe for writing blocks until somebody opens it for
  // reading, and the reader waits for the writer in the same way.
  std::thread writer([] { std::ofstream("script.fifo") << "wait 7\nclick 3 4\n"; });
  qv::headless::ScriptFile file;
  // The result is kept and asserted only after the join. A failed ASSERT returns from the test at
  // once, and destroying a thread that has not been joined ends the whole program.
  bool opened = file.open("script.fifo");
  writer.join();
  ASSERT_TRUE(opened) << (file.errors().empty() ? "" : file.errors()[0].message);
  EXPECT_EQ(streamed(file), in_memory("wait 7\nclick 3 4\n"));
}

}  // namespace headless_script_test
