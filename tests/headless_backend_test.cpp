// The headless runner inside one process: the virtual clock, when script
// commands run against the program's reads and pauses, how a run ends, and
// the snapshot and dump captures.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "headless_json.h"
#include "headless_png.h"
#include "platform/headless/headless_backend.h"
#include "platform/host/host.h"
#include "platform/host/virtual_clock.h"
#include "platform/screen/screen.h"
#include "support/scripted_backend.h"

namespace headless_backend_test {

namespace host = qv::host;
namespace headless = qv::headless;
namespace screen = qv::screen;

// Runs scripts through the headless backend and checks the virtual time, the input state and the
// files that result. A HeadlessRun test hands its script to start(), which parses it and builds
// the backend, then drives it with input_read() and pause() and looks at the shared state in host.
// HeadlessCapture tests mostly set the screen and mouse globals directly and call the snapshot and
// dump functions without running a script. Both fixtures put back the process-wide state they
// touch, and expected exits run inside EXPECT_EXIT, so the test process itself goes on.
std::unique_ptr<host::Backend> backend_for(const std::string& script_text, headless::StateWriter writer = nullptr) {
  auto parsed = headless::parse_script(script_text);
  // The message after << is evaluated only when the check fails, so errors[0] is not touched when
  // the list is empty.
  EXPECT_TRUE(parsed.errors.empty()) << parsed.errors[0].message;
  return headless::make_backend(std::move(parsed.script), writer);
}

// Each test gets its own file names: the tests of this program may run at
// the same time in one folder.
std::string scratch(const std::string& name) {
  // The running test's own name is the prefix, so "first.json" asked for by two tests gives two
  // different files. It must be called from inside a running test, since current_test_info() is
  // null outside one.
  return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + name;
}

class HeadlessRun : public ::testing::Test {
 protected:
  // The order matters: the scope is made from the finished backend, and the mouse is reset last so
  // that each script starts from the same mouse state.
  void start(const std::string& script_text, headless::StateWriter writer = nullptr) {
    backend_ = backend_for(script_text, writer);
    scope_ = std::make_unique<qvtest::BackendScope>(*backend_);
    host::reset_mouse();
  }
  void TearDown() override {
    // The scope goes before the backend it was made from; backend_ itself lives until the fixture
    // is destroyed.
    scope_.reset();
    host::reset_mouse();
  }
  host::Backend& b() { return *backend_; }
  // Reads until pred holds (at most limit reads); the virtual time it held.
  template <typename Pred>
  int64_t read_until(Pred pred, int limit = 100000) {
    // The condition is tested after a read, not before, so at least one read happens and the time
    // returned is that of the read that made it true. A condition that does not come true within
    // the limit gives -1, which fails the callers' comparisons instead of hanging.
    for (int i = 0; i < limit; i++) {
      b().input_read(host::Read::Position);
      if (pred()) return b().now_ms();
    }
    return -1;
  }

  // Declared before scope_ because members are destroyed in reverse order, so the scope cannot
  // outlive its backend.
  std::unique_ptr<host::Backend> backend_;
  std::unique_ptr<qvtest::BackendScope> scope_;
};

// A read that finds something new is a millisecond; one that finds nothing
// new sleeps, as a window's does, to the next second of the time of day or
// the script's next command, whichever comes first.
TEST_F(HeadlessRun, VirtualClockMovesOnlyWithReadsAndPauses) {
  // The two waits put the key at 100250 ms, off a whole second, so the end of the test can tell a
  // wake for a command from a wake for the clock.
  start("wait 100000\nwait 250\nkey a\n");
  auto t = b().time_of_day();
  EXPECT_EQ((std::vector<int>{t.hour, t.min, t.sec, t.hund}), (std::vector<int>{12, 0, 0, 0}));
  EXPECT_EQ(b().calendar_time(), host::VIRTUAL_START_CALENDAR_TIME);

  b().input_read(host::Read::Position);
  EXPECT_EQ(b().now_ms(), 1) << "the first read of its kind finds something new";
  b().input_read(host::Read::Position);
  EXPECT_EQ(b().now_ms(), 2) << "the read after looks once more";
  b().input_read(host::Read::Position);
  EXPECT_EQ(b().now_ms(), 1000) << "nothing new: to the next second";
  b().input_read(host::Read::Position);
  EXPECT_EQ(b().now_ms(), 1001) << "the read that woke at the second saw it: once more";
  b().input_read(host::Read::Buttons);
  EXPECT_EQ(b().now_ms(), 1002) << "a read of another kind has not seen it";
  b().input_read(host::Read::Position);
  EXPECT_EQ(b().now_ms(), 2000);
  // 2000 + 61234 = 63234 ms, which is 1 min 3 s and 234 ms after the noon start: 12:01:03 and 23
  // hundredths. The calendar time counts whole seconds only, hence + 63 below.
  b().pause(61234);
  EXPECT_EQ(b().now_ms(), 63234);
  t = b().time_of_day();
  EXPECT_EQ((std::vector<int>{t.hour, t.min, t.sec, t.hund}), (std::vector<int>{12, 1, 3, 23}));
  EXPECT_EQ(b().calendar_time(), host::VIRTUAL_START_CALENDAR_TIME + 63);
  b().pause(0);
  EXPECT_EQ(b().now_ms(), 63234);
  // Second by second to the end of the long wait, then straight to the key.
  int64_t reads = 0;
  // The cap of 1000 reads ends the loop if the key is never delivered.
  while (!host::key_waiting() && reads < 1000) {
    b().input_read(host::Read::Position);
    reads++;
  }
  EXPECT_EQ(b().now_ms(), 100250);
  // From 63234 ms there are 37 whole seconds to reach, 64000 to 100000, and then the key at
  // 100250: 38 stops at two reads each, with 4 reads to spare. A clock that crept a millisecond
  // per read would need tens of thousands.
  EXPECT_LT(reads, 2 * 38 + 4) << "a read a second, and one more after each";
}

TEST_F(HeadlessRun, OneInputChangePerRead) {
  // No wait stands between the three lines, so only the rule of one mouse change per read can
  // spread them over three reads. The final wait keeps the script from ending during the checks.
  start("move 100 50\ndown\nup\nwait 1000\n");
  b().input_read(host::Read::Position);
  EXPECT_EQ(host::mouse.x, 100);
  EXPECT_EQ(host::mouse.y, 50);
  EXPECT_EQ(host::mouse.buttons, 0) << "the press must wait for the next read";
  b().input_read(host::Read::Position);
  EXPECT_EQ(host::mouse.buttons, 1);
  EXPECT_EQ(host::mouse.presses[0], 1);
  EXPECT_EQ(host::mouse.press_x[0], 100);
  EXPECT_EQ(host::mouse.press_y[0], 50);
  b().input_read(host::Read::Position);
  EXPECT_EQ(host::mouse.buttons, 0);
}

TEST_F(HeadlessRun, ClickHoldsTheButtonForItsTime) {
  // The first click moves at 50 ms, presses at the next read, 51 ms, and releases 300 ms after the
  // press, at 351 ms. The read sleeping through the hold must wake for the release and not run on
  // to the next whole second.
  start("wait 50\nclick 10 20 300\nclick 30 40\nwait 1000\n");
  int64_t moved = read_until([] { return host::mouse.x == 10; });
  EXPECT_EQ(moved, 50) << "the first wait ends at 50 ms";
  int64_t down = read_until([] { return host::mouse.buttons == 1; });
  EXPECT_EQ(down, 51);
  int64_t up = read_until([] { return host::mouse.buttons == 0; });
  EXPECT_EQ(up - down, 300);
  // The second click: default hold of 100 ms, at its own position.
  int64_t down2 = read_until([] { return host::mouse.buttons == 1; });
  // Slot 0 now holds the second press's position; the first click's 10, 20 has been replaced.
  EXPECT_EQ(host::mouse.press_x[0], 30);
  EXPECT_EQ(host::mouse.press_y[0], 40);
  int64_t up2 = read_until([] { return host::mouse.buttons == 0; });
  EXPECT_EQ(up2 - down2, 100);
}

// Input lines with no wait between them come at one read, as a recording
// writes what one read took: keys all at once, in order.
TEST_F(HeadlessRun, KeysAndTypedTextReachTheKeyboardQueue) {
  // Up and F10 each arrive as two codes, a 0 and then the key's own number (72 and 68), while
  // typed characters arrive as one code each. That makes five codes from the first read.
  start("key Up\ntype Hi!\nwait 5\nkey F10\nwait 1000\n");
  b().input_read(host::Read::Keyboard);
  for (int code : {0, 72, int('H'), int('i'), int('!')}) EXPECT_EQ(host::take_key(), code);
  EXPECT_FALSE(host::key_waiting());
  int64_t at = b().now_ms();
  while (!host::key_waiting() && b().now_ms() < at + 100) b().input_read(host::Read::Keyboard);
  // The loop stops at the key or after 100 virtual ms, so a key that is late or lost fails here
  // instead of looping for ever.
  EXPECT_EQ(b().now_ms(), at + 5);
  EXPECT_EQ(host::take_key(), 0);
  EXPECT_EQ(host::take_key(), 68);
}

TEST_F(HeadlessRun, CommandsFallingInsideAPauseRunAtTheirTime) {
  // A press and release inside one pause are both seen, at the moved-to
  // position, and the pause ends exactly on time.
  start("wait 200\nkey a\nwait 100\nmove 5 6\ndown\nwait 10\nup\nwait 100000\n");
  // This pause ends at 150 ms, before the key is due at 200. The next one runs from 150 to 1150
  // and takes in the key at 200, the move and press at 300 and the release at 310.
  b().pause(150);
  EXPECT_FALSE(host::key_waiting());
  b().pause(1000);
  EXPECT_EQ(b().now_ms(), 1150);
  EXPECT_EQ(host::take_key(), 'a');
  // The button is already up again when the pause returns, so the press count and press position
  // are the only traces of the click.
  EXPECT_EQ(host::mouse.presses[0], 1);
  EXPECT_EQ(host::mouse.press_x[0], 5);
  EXPECT_EQ(host::mouse.press_y[0], 6);
  EXPECT_EQ(host::mouse.buttons, 0);
}

TEST_F(HeadlessRun, APauseNeverEndsTheRun) {
  start("key a\n");
  // The script's only command is spent in the first pause. The second one starts with nothing left
  // to run and must still last its full 5000 ms, where a read would have ended the program.
  b().pause(10);
  b().pause(5000);
  EXPECT_EQ(b().now_ms(), 5010);
  EXPECT_EQ(host::take_key(), 'a');
}

TEST_F(HeadlessRun, ATrailingWaitRunsOutBeforeTheRunEnds) {
  start("wait 300\n");
  // 298 ms leaves room for exactly one ordinary read, to 299. The next read reaches 300, where the
  // wait is over.
  b().pause(298);
  b().input_read(host::Read::Position);
  EXPECT_EQ(b().now_ms(), 299);
  EXPECT_EXIT(b().input_read(host::Read::Position), ::testing::ExitedWithCode(0), "")
      << "300 ms: the wait is over, the script with it";
}

TEST_F(HeadlessRun, TheReadThatRunsTheLastCapturesStillReturns) {
  std::string dump = scratch("last.json");
  // A file left by an earlier run would make the existence check pass by itself, so it is removed
  // first.
  std::filesystem::remove(dump);
  start("wait 10\ndump " + dump + "\n");
  // Stops one millisecond short, so that it is the read, and not the pause, that reaches 10 ms and
  // runs the dump.
  b().pause(9);
  b().input_read(host::Read::Position);
  EXPECT_TRUE(std::filesystem::exists(dump));
  EXPECT_EXIT(b().input_read(host::Read::Position), ::testing::ExitedWithCode(0), "");
}

TEST_F(HeadlessRun, TheReadAfterTheLastCommandClosesWithTheCloseStatus) {
  start("key x\n");
  b().input_read(host::Read::Position);
  EXPECT_TRUE(host::key_waiting());
  // The statement runs in a child process, so the close_status set there does not leak into later
  // tests.
  EXPECT_EXIT(
      {
        host::close_status = 1;  // as after a start-up failure
        b().input_read(host::Read::Position);
      },
      ::testing::ExitedWithCode(1), "");
}

// Writes to stderr because EXPECT_EXIT matches its pattern against the child's stderr; a flag set
// in the child would not be visible in the test process.
void say_hook_ran() { std::fputs("close hook ran\n", stderr); }

TEST_F(HeadlessRun, CloseRunsTheCloseHookThenOnlyTheCapturesLeft) {
  std::string dump = scratch("after-close.json");
  std::string later = scratch("never.json");
  std::filesystem::remove(dump);
  std::filesystem::remove(later);
  start("close\nkey a\ndump " + dump + "\nwait 10\nmove 1 1\n");
  EXPECT_EXIT(
      {
        host::set_close_hook(say_hook_ran);
        b().input_read(host::Read::Position);
      },
      ::testing::ExitedWithCode(0), "close hook ran");
  // The dump was written by the child process, but files are shared, so the parent can look for
  // it.
  EXPECT_TRUE(std::filesystem::exists(dump)) << "a capture after close still runs when the program ends";
}

TEST_F(HeadlessRun, FinishTakesTheLastCapturesInOrderAndOnlyOnce) {
  std::string first = scratch("first.json"), second = scratch("second.png");
  std::filesystem::remove(first);
  std::filesystem::remove(second);
  start("wait 100000\ndump " + first + "\nkey a\nsnapshot " + second + "\n");
  // Called directly, finish() returns to the test instead of exiting. The captures are taken
  // although the script still stands in its 100000 ms wait.
  b().finish(0);
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(second));
  EXPECT_FALSE(host::key_waiting()) << "input commands are dropped at the end";
  // Removing the file makes a repeated capture visible: a second finish() that ran the dump again
  // would bring it back.
  std::filesystem::remove(first);
  b().finish(0);
  EXPECT_FALSE(std::filesystem::exists(first));
}

TEST_F(HeadlessRun, CtrlCEndsTheRunAtTheNextReadOrPause) {
  start("wait 100000\n");
  std::string reason;
  ASSERT_TRUE(b().open(reason));
  // An unhandled SIGINT would kill the child by signal, which ExitedWithCode(0) does not accept,
  // so passing means the signal was turned into an ordinary end. Each block has its own child, so
  // the first signal cannot help the second block pass.
  EXPECT_EXIT(
      {
        std::raise(SIGINT);
        b().input_read(host::Read::Position);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        std::raise(SIGINT);
        b().pause(10);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- Captures -------------------------------------------------------------

class HeadlessCapture : public ::testing::Test {
 protected:
  // The screen and mouse are globals shared by all tests in the process. The mode is saved here
  // because tests overwrite it; the rest is put back to its defaults in TearDown.
  void SetUp() override { saved_mode_ = screen::mode; }
  void TearDown() override {
    screen::mode = saved_mode_;
    screen::pointer_shown = false;
    screen::reset_palette();
    host::reset_mouse();
    // The dump test leaves button 1 held, so all three buttons are released here.
    for (int b = 0; b < 3; b++) host::mouse_button(b, false);
  }
  screen::Mode saved_mode_;
};

TEST_F(HeadlessCapture, GraphicsSnapshotHoldsThePageIndicesAndPalette) {
  screen::mode = screen::Mode::Graphics;
  // The pattern uses all 16 indices and shifts by 7 from row to row, so swapped rows or a wrong
  // row length would show. Pixel (20, 20), for example, holds (6 + 140) % 16 = 2.
  for (int y = 0; y < screen::HEIGHT; y++)
    for (int x = 0; x < screen::WIDTH; x++) screen::pixels[y][x] = (uint8_t)((x / 3 + y * 7) % 16);
  // Entries 0 and 1 are swapped from their plain values, so a snapshot that ignored the palette
  // registers would fail: index 0 must come out blue and index 1 black.
  screen::palette[0] = 1;
  screen::palette[1] = 0;
  screen::palette[8] = 8;
  // The pointer is over the page but never in it.
  screen::pointer_shown = true;
  screen::pointer_x = 20;
  screen::pointer_y = 20;

  std::string path = scratch("page.png"), error;
  ASSERT_TRUE(headless::write_snapshot(path, error)) << error;
  qvtest::StoredPng png = qvtest::read_stored_png(path);
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.color_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 350);
  // An assertion and not an expectation, because the loop below indexes 16 entries.
  ASSERT_EQ(png.palette.size(), 16u);
  for (int i = 0; i < 16; i++) EXPECT_EQ(png.palette[i], screen::ega_rgb(screen::palette[i])) << "entry " << i;
  EXPECT_EQ(png.palette[0], 0x0000AAu);
  EXPECT_EQ(png.palette[1], 0x000000u);
  // Mismatches are counted into one number, so a bad picture gives one failure and not up to
  // 224000.
  int wrong = 0;
  for (int y = 0; y < screen::HEIGHT; y++)
    for (int x = 0; x < screen::WIDTH; x++) wrong += png.at(x, y) != screen::pixels[y][x];
  EXPECT_EQ(wrong, 0);
}

TEST_F(HeadlessCapture, TextSnapshotIsTheRenderedScreen) {
  screen::mode = screen::Mode::Text;
  std::string path = scratch("text.png"), error;
  ASSERT_TRUE(headless::write_snapshot(path, error)) << error;
  qvtest::StoredPng png = qvtest::read_stored_png(path);
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.color_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.width, 640);
  // 25 rows of 16 lines make 400, against the graphics page's 350. The palette here is expected
  // from text_rgb() and not from screen::palette.
  EXPECT_EQ(png.height, 400);
  ASSERT_EQ(png.palette.size(), 16u);
  for (int i = 0; i < 16; i++) EXPECT_EQ(png.palette[i], screen::text_rgb(i));
}

TEST_F(HeadlessCapture, UnwritablePathsAreReportedNotFatal) {
  std::string error;
  EXPECT_FALSE(headless::write_snapshot("no-such-dir/x.png", error));
  EXPECT_FALSE(error.empty());
  // Cleared so that the second call has to set its own message and cannot pass on the first one's.
  error.clear();
  EXPECT_FALSE(headless::write_dump("no-such-dir/x.json", nullptr, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(HeadlessCapture, AFailedCaptureInAScriptLetsTheRunGoOn) {
  auto backend = backend_for("snapshot no-such-dir/a.png\ndump no-such-dir/b.json\nkey z\nwait 1000\n");
  qvtest::BackendScope scope(*backend);
  ::testing::internal::CaptureStderr();
  // One read runs both failing captures and then the key, so the key's arrival shows that neither
  // failure stopped the script. Each message carries the script line, counted from 1.
  backend->input_read(host::Read::Position);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("line 1: snapshot no-such-dir/a.png"), std::string::npos) << err;
  EXPECT_NE(err.find("line 2: dump no-such-dir/b.json"), std::string::npos) << err;
  EXPECT_EQ(host::take_key(), 'z');
}

// Stands in for the program's own state writer: it adds one plain field and one array, the array's
// key being written before begin_array().
void game_fields(headless::JsonWriter& out) {
  out.field("game", 3);
  out.key("clock");
  out.begin_array();
  out.value(4);
  out.value(59);
  out.end_array();
}

TEST_F(HeadlessCapture, DumpHoldsTheGameFieldsMouseAndMode) {
  screen::mode = screen::Mode::Graphics;
  host::mouse_moved(123, 45);
  host::mouse_button(1, true);
  screen::pointer_shown = true;

  qvtest::json::Value v;
  std::string error;
  ASSERT_TRUE(qvtest::json::parse(headless::dump_state(game_fields), v, error)) << error;
  EXPECT_EQ(v["game"].integer(), 3);
  EXPECT_EQ(v["clock"][0].integer(), 4);
  EXPECT_EQ(v["clock"][1].integer(), 59);
  EXPECT_EQ(v["mouse"]["x"].integer(), 123);
  EXPECT_EQ(v["mouse"]["y"].integer(), 45);
  // Buttons are a bit mask: button 1 is bit 1, so 1 << 1 = 2.
  EXPECT_EQ(v["mouse"]["buttons"].integer(), 2);
  EXPECT_TRUE(v["mouse"]["visible"].b);
  EXPECT_EQ(v["mode"].string, "graphics");
  // The cell arrays belong to text mode only, so a graphics dump must leave the keys out
  // altogether.
  EXPECT_FALSE(v.has("text"));
  EXPECT_FALSE(v.has("attrs"));
}

TEST_F(HeadlessCapture, TextModeDumpHoldsEveryCellAndAttribute) {
  screen::mode = screen::Mode::Text;
  for (int r = 0; r < screen::TEXT_ROWS; r++)
    for (int c = 0; c < screen::TEXT_COLS; c++) {
      screen::text_chars[r][c] = ' ';
      // The cast keeps the low 8 bits: row 3, column 15 gives 255 and column 16 wraps to 0. The
      // check below masks with 0xFF to match, and values above 127 show that attributes are
      // written unsigned.
      screen::text_attrs[r][c] = (uint8_t)(r * 80 + c);
    }
  screen::text_chars[2][0] = 0;  // a never-written cell reads as a blank

  qvtest::json::Value v;
  std::string error;
  // A null writer is allowed: the dump then holds just the fields the backend adds itself.
  ASSERT_TRUE(qvtest::json::parse(headless::dump_state(nullptr), v, error)) << error;
  EXPECT_EQ(v["mode"].string, "text");
  ASSERT_EQ(v["text"].array.size(), 25u);
  ASSERT_EQ(v["attrs"].array.size(), 25u);
  for (int r = 0; r < 25; r++) {
    EXPECT_EQ(qvtest::json::code_points(v["text"][r].string), 80u) << "row " << r;
    ASSERT_EQ(v["attrs"][r].array.size(), 80u);
    for (int c = 0; c < 80; c++) EXPECT_EQ(v["attrs"][r][c].integer(), (r * 80 + c) & 0xFF);
  }
  EXPECT_EQ(v["text"][2].string, std::string(80, ' '));
}

}  // namespace headless_backend_test
