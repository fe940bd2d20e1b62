// The one input feed: how the backends' events reach the game, one button
// change a read, a quick click still seen as held, a script's events as
// they stand, and when a read may sleep.
#include <gtest/gtest.h>

#include "platform/host/event_feed.h"
#include "platform/host/host.h"
#include "platform/screen/screen.h"
#include "support/host_input.h"

namespace event_feed_test {

namespace host = qv::host;
using host::Event;
using host::EventFeed;
using K = Event::Kind;
constexpr host::Read READ = host::Read::Buttons;

class FeedTest : public ::testing::Test {
 protected:
  void SetUp() override { qvtest::reset_host_input(); }
  void TearDown() override { qvtest::reset_host_input(); }
  EventFeed feed{host::Source::Device};
};

// What the game would see at one read: position, buttons held, presses counted.
struct Seen {
  int x, y, buttons, left_presses;
};
Seen seen() { return {host::mouse.x, host::mouse.y, host::mouse.buttons, host::mouse.presses[0]}; }

TEST_F(FeedTest, AQuickClickIsSeenHeldThenReleasedAtThePressPosition) {
  // Move, press and release all arrive between two reads, as a tap does.
  feed.push({K::Move, 100, 200});
  feed.push({K::Down, 0});
  feed.push({K::Up, 0});

  EXPECT_TRUE(feed.take(1000, READ));
  Seen a = seen();
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.buttons, 0) << "the press waits until the move has been read";

  feed.take(1001, READ);
  Seen b = seen();
  EXPECT_EQ(b.buttons, 1);
  EXPECT_EQ(b.left_presses, 1);
  EXPECT_EQ(host::mouse.press_x[0], 100);
  EXPECT_EQ(host::mouse.press_y[0], 200);

  // The release waits until the press has been down a moment.
  EXPECT_EQ(feed.next_due(), 1001 + EventFeed::MIN_HOLD_MS);
  EXPECT_FALSE(feed.take(1001 + EventFeed::MIN_HOLD_MS - 1, READ));
  EXPECT_EQ(seen().buttons, 1);
  EXPECT_TRUE(feed.take(1001 + EventFeed::MIN_HOLD_MS, READ));
  EXPECT_EQ(seen().buttons, 0);
  EXPECT_TRUE(feed.empty());
}

TEST_F(FeedTest, OneButtonChangeAReadAndEventsKeepTheirOrder) {
  feed.push({K::Down, 1});  // right
  feed.push({K::Key, 'a'});
  feed.push({K::Down, 0});  // left, while right is held
  feed.push({K::Key, 'b'});

  feed.take(0, READ);
  EXPECT_EQ(host::mouse.buttons, 2);
  EXPECT_FALSE(host::key_waiting()) << "the key behind the change waits with it";

  feed.take(1, READ);
  EXPECT_EQ(host::mouse.buttons, 3);
  EXPECT_EQ(host::take_key(), 'a');
  EXPECT_EQ(host::take_key(), 0);

  feed.take(2, READ);
  EXPECT_EQ(host::take_key(), 'b');
}

TEST_F(FeedTest, APauseTakesEverythingAtOnce) {
  feed.push({K::Move, 5, 6});
  feed.push({K::Down, 0});
  feed.push({K::Up, 0});
  feed.push({K::ExtendedKey, 72});
  EXPECT_TRUE(feed.take_in_pause(0));
  EXPECT_TRUE(feed.empty());
  EXPECT_EQ(host::mouse.buttons, 0);
  EXPECT_EQ(host::mouse.presses[0], 1) << "the press is still counted for the driver";
  EXPECT_EQ(host::take_key(), 0);
  EXPECT_EQ(host::take_key(), 72);
}

TEST_F(FeedTest, PositionsAreClampedAndUnknownButtonsIgnored) {
  feed.push({K::Move, -20, 9999});
  feed.push({K::Down, 7});
  feed.take(0, READ);
  EXPECT_EQ(host::mouse.x, 0);
  EXPECT_EQ(host::mouse.y, 349);
  feed.take(1, READ);
  EXPECT_EQ(host::mouse.buttons, 0);
  EXPECT_TRUE(feed.empty());
}

// The page going away lets go of a held button at once: that is the read's
// one button change, and what came after it waits for the next read. The
// release the browser may send later, and coming back, change nothing.
TEST_F(FeedTest, GoingAwayLetsGoOfAHeldButtonAsTheReadsOneChange) {
  feed.push({K::Down, 0});
  feed.take(0, READ);
  ASSERT_EQ(host::mouse.buttons, 1);
  feed.push({K::Focus, 1});
  feed.push({K::Key, 'a'});
  feed.push({K::Up, 0});
  feed.push({K::Focus, 0});
  EXPECT_TRUE(feed.take(100, READ));
  EXPECT_TRUE(host::away);
  EXPECT_EQ(host::mouse.buttons, 0);
  EXPECT_FALSE(host::key_waiting()) << "taken in the same read as the release";
  EXPECT_TRUE(feed.take(101, READ));
  EXPECT_TRUE(host::key_waiting());
  EXPECT_FALSE(host::away);
  EXPECT_EQ(host::mouse.buttons, 0);
  EXPECT_EQ(host::mouse.presses[0], 1);
  EXPECT_TRUE(feed.empty());
}

// A script says when each change is seen: its release comes at the read
// after the press, where a window's would wait for the hold.
TEST_F(FeedTest, AScriptsReleaseIsHandedOverAsItStands) {
  struct Case {
    host::Source source;
    int64_t released_at;
  } cases[] = {{host::Source::Script, 11}, {host::Source::Device, 10 + EventFeed::MIN_HOLD_MS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source == host::Source::Script ? "script" : "device");
    qvtest::reset_host_input();
    EventFeed f{c.source};
    f.push({K::Down, 0});
    f.take(10, READ);
    ASSERT_EQ(host::mouse.buttons, 1);
    f.push({K::Up, 0});
    int64_t t = 11;
    while (host::mouse.buttons != 0 && t < 1000) f.take(t++, READ);
    EXPECT_EQ(t - 1, c.released_at);
  }
}

// What the backends ask before pushing: SDL's repair of a press it dropped
// and its button events' own positions depend on the state once the queue
// is handed over, not on what the game has seen so far.
TEST_F(FeedTest, TheQueuedStateIsWhatTheGameWillSee) {
  feed.push({K::Move, 30, 40});
  feed.push({K::Down, 0});
  feed.push({K::Down, 2});
  int x = 0, y = 0;
  feed.queued_position(x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(feed.queued_buttons(), 5);
  EXPECT_EQ(host::mouse.buttons, 0);
  feed.push({K::Up, 0});
  EXPECT_EQ(feed.queued_buttons(), 4);
  feed.push({K::Focus, 1});
  EXPECT_EQ(feed.queued_buttons(), 0) << "going away lets go of everything";
  feed.take_in_pause(0);
  EXPECT_TRUE(feed.empty());
  feed.queued_position(x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(host::mouse.buttons, 0);
}

// A close behind a quick click waits with the click's release, so the game
// sees the whole click (and a name typed before it) before it ends.
TEST_F(FeedTest, ACloseKeepsItsPlaceInTheQueue) {
  feed.push({K::Key, 'x'});
  feed.push({K::Down, 0});
  feed.push({K::Up, 0});
  feed.push({K::Close});
  EXPECT_TRUE(feed.close_waiting());
  feed.take(0, READ);
  EXPECT_EQ(host::mouse.buttons, 1);
  EXPECT_EQ(host::take_key(), 'x');
  feed.take(EventFeed::MIN_HOLD_MS - 1, READ);
  EXPECT_TRUE(feed.close_waiting());
  feed.take(EventFeed::MIN_HOLD_MS, READ);
  EXPECT_EQ(host::mouse.buttons, 0) << "the release is the read's one change";
  EXPECT_TRUE(feed.close_waiting());
  EXPECT_EXIT(feed.take(EventFeed::MIN_HOLD_MS + 1, READ), ::testing::ExitedWithCode(0), "");
}

// A read may sleep only when nothing is new to its own kind of read, and
// its kind's read before found nothing new either: a polling loop, not a
// read the game makes once on its way.
TEST_F(FeedTest, AReadSleepsOnlyWhenNothingIsNewToItsKind) {
  const host::Read POS = host::Read::Position, BTN = host::Read::Buttons;
  feed.read_done(POS, 7);
  EXPECT_FALSE(feed.nothing_new(POS, 0, 7)) << "its first read found the second new";
  feed.read_done(POS, 7);
  feed.read_done(BTN, 7);
  feed.read_done(BTN, 7);
  EXPECT_TRUE(feed.nothing_new(POS, 0, 7));
  EXPECT_FALSE(feed.nothing_new(POS, 0, 8)) << "a new second: the clock must tick";

  feed.push({K::Down, 0});
  EXPECT_FALSE(feed.nothing_new(BTN, 0, 7)) << "an event came";
  feed.take(0, BTN);
  feed.read_done(BTN, 7);
  EXPECT_FALSE(feed.nothing_new(BTN, 0, 7)) << "the read after a change looks once more";
  feed.read_done(BTN, 7);
  EXPECT_TRUE(feed.nothing_new(BTN, 0, 7));
  EXPECT_FALSE(feed.nothing_new(POS, 0, 7)) << "the press is new to the position's read";
  feed.read_done(POS, 7);
  feed.read_done(POS, 7);

  // A release that waits for its hold lets the reads sleep until it is due.
  feed.push({K::Up, 0});
  feed.take(1, POS);
  feed.read_done(POS, 7);
  EXPECT_TRUE(feed.nothing_new(POS, 1, 7));
  EXPECT_EQ(feed.next_due(), EventFeed::MIN_HOLD_MS);
  EXPECT_FALSE(feed.nothing_new(POS, EventFeed::MIN_HOLD_MS, 7));

  qv::screen::serial++;  // something was drawn
  EXPECT_FALSE(feed.nothing_new(POS, 1, 7));
}

// Keys come faster than the game reads them (a word a phone's keyboard
// commits whole): a keyboard read never sleeps while one is queued, nor the
// one after a key was taken, though nothing else is new.
TEST_F(FeedTest, AKeyboardReadNeverSleepsWhileAKeyIsQueuedOrJustTaken) {
  const host::Read KEYS = host::Read::Keyboard;
  feed.push({K::Key, 'a'});
  feed.push({K::Key, 'b'});
  feed.take(0, KEYS);
  feed.read_done(KEYS, 7);
  EXPECT_FALSE(feed.nothing_new(KEYS, 0, 7)) << "two keys queued";
  EXPECT_EQ(host::take_key(), 'a');
  feed.read_done(KEYS, 7);
  EXPECT_FALSE(feed.nothing_new(KEYS, 0, 7)) << "one key queued";
  EXPECT_EQ(host::take_key(), 'b');
  EXPECT_FALSE(feed.nothing_new(KEYS, 0, 7)) << "a key taken since the last read";
  feed.read_done(KEYS, 7);
  EXPECT_FALSE(feed.nothing_new(KEYS, 0, 7)) << "the read after a change looks once more";
  feed.read_done(KEYS, 7);
  EXPECT_TRUE(feed.nothing_new(KEYS, 0, 7));
}

// A key held down: its repeats reach the game only where they move a
// cursor or type, so a "Q" held a moment too long cannot give up, pass the
// solution and quit the menu in one go; a name, and the DOS game, take all.
TEST_F(FeedTest, AHeldKeyRepeatsOnlyWhereItMovesACursorOrTypes) {
  struct Case {
    const char* what;
    Event key;  // what comes after the key went down
    bool pressed_typing, typing, dos, reaches;
  };
  const Case cases[] = {
      {"Q's repeat in play", {K::Key, 'q', Event::REPEAT}, false, false, false, false},
      {"Enter's repeat in play", {K::Key, 13, Event::REPEAT}, false, false, false, false},
      {"F1's repeat in play", {K::ExtendedKey, 59, Event::REPEAT}, false, false, false, false},
      {"Q pressed again", {K::Key, 'q', 0}, false, false, false, true},
      {"Left's repeat", {K::ExtendedKey, 75, Event::REPEAT}, false, false, false, true},
      {"Down's repeat", {K::ExtendedKey, 80, Event::REPEAT}, false, false, false, true},
      {"Backspace's repeat", {K::Key, 8, Event::REPEAT}, false, false, false, true},
      {"a letter's repeat in a name", {K::Key, 'q', Event::REPEAT}, true, true, false, true},
      // The "C" that checked a solved board, held on into the name entry,
      // would type its letter there again and again.
      {"C held from play into a name", {K::Key, 'c', Event::REPEAT}, false, true, false, false},
      {"a letter pressed in play, again in a name", {K::Key, 'c', 0}, false, true, false, true},
      {"Q's repeat under --dos", {K::Key, 'q', Event::REPEAT}, false, false, true, true},
  };
  static bool typing = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::reset_host_input();
    host::taking_text = [] { return typing; };
    host::dos = c.dos;
    EventFeed keys{host::Source::Device};
    typing = c.pressed_typing;
    keys.push({c.key.kind, c.key.a, 0});
    keys.take(0, host::Read::Keyboard);
    host::clear_keys();
    typing = c.typing;
    keys.push(c.key);
    keys.take(1, host::Read::Keyboard);
    int got = host::take_key();
    if (c.key.kind == K::ExtendedKey && got == 0) got = host::take_key();
    EXPECT_EQ(got, c.reaches ? c.key.a : 0);
  }
  host::taking_text = nullptr;
  host::dos = false;
}

// A held key's repeats come no faster than the game reads them: Left held
// on Vuzo 10 turns the ring a slot for each, 400 ms a turn, and a backlog
// built while it turned kept the ring turning long after the key was let
// go. A repeat is dropped while a key before it is still unread, in the
// feed or already handed over; under --dos every repeat comes.
TEST_F(FeedTest, AHeldKeysRepeatsDoNotPileUpUnread) {
  const Event left{K::ExtendedKey, 75, 0}, again{K::ExtendedKey, 75, Event::REPEAT};
  for (bool dos : {false, true}) {
    SCOPED_TRACE(dos ? "--dos" : "keys in play");
    qvtest::reset_host_input();
    host::dos = dos;
    EventFeed keys{host::Source::Device};
    keys.push(left);
    keys.push(again);  // the press is still in the feed
    keys.take(0, host::Read::Keyboard);
    keys.push(again);  // the press is handed over, not yet read
    keys.push(again);
    keys.take(1, host::Read::Keyboard);
    EXPECT_EQ(host::queued_key_count(), dos ? 8u : 2u) << "0 and 75 for each key that came";
    host::clear_keys();
    keys.push(again);  // read: the next repeat comes
    keys.take(2, host::Read::Keyboard);
    EXPECT_EQ(host::queued_key_count(), 2u);
  }
  host::dos = false;
}

// A finger that aimed through the page's loupe presses where it lifts: its
// press waits for the move, and its release needs no hold, only a read of
// the buttons that has seen the press, which the game makes at once.
TEST_F(FeedTest, APressHeldAllAlongIsReleasedOnceAReadOfTheButtonsSawIt) {
  const host::Read POS = host::Read::Position, BTN = host::Read::Buttons;
  feed.push({K::Move, 100, 200});
  feed.push({K::Down, 0});
  feed.push({K::Up, 0, Event::NO_HOLD});
  feed.take(1000, POS);
  EXPECT_EQ(seen().buttons, 0) << "the move first";
  feed.take(1000, POS);  // the position read that takes the press
  ASSERT_EQ(seen().buttons, 1);
  feed.read_done(POS, 1);
  EXPECT_FALSE(feed.take(1000, POS)) << "no read of the buttons has seen the press yet";
  EXPECT_EQ(feed.next_due(), 1000 + EventFeed::MIN_HOLD_MS) << "nor will one hold it longer than a click";
  feed.read_done(BTN, 1);
  EXPECT_EQ(feed.next_due(), -1) << "due at once";
  EXPECT_FALSE(feed.nothing_new(POS, 1000, 1)) << "no read sleeps on it";
  EXPECT_TRUE(feed.take(1000, POS));
  EXPECT_EQ(seen().buttons, 0);
  EXPECT_EQ(seen().left_presses, 1);
  EXPECT_EQ(host::mouse.press_x[0], 100);

  // An ordinary release still waits its moment, whatever read came.
  feed.push({K::Down, 0});
  feed.push({K::Up, 0});
  feed.take(2000, BTN);
  feed.read_done(BTN, 2);
  EXPECT_FALSE(feed.take(2001, BTN));
  EXPECT_EQ(seen().buttons, 1);
}

}  // namespace event_feed_test
