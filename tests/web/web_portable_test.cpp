// The browser backend's pieces that need no browser: how queued page events
// reach the game, and the PNG files the wasm runner writes without libpng.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "headless_png.h"
#include "platform/headless/png_plain.h"
#include "platform/host/host.h"
#include "platform/web/web_events.h"

namespace {

namespace host = qv::host;
using qv::web::Event;
using qv::web::EventFeed;
using K = Event::Kind;

class FeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::mouse = host::Mouse{};
    host::clear_keys();
  }
  EventFeed feed;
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

  EXPECT_TRUE(feed.feed(1000, true));
  Seen a = seen();
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.buttons, 0) << "the press waits until the move has been read";

  feed.feed(1001, true);
  Seen b = seen();
  EXPECT_EQ(b.buttons, 1);
  EXPECT_EQ(b.left_presses, 1);
  EXPECT_EQ(host::mouse.press_x[0], 100);
  EXPECT_EQ(host::mouse.press_y[0], 200);

  // The release waits until the press has been down a moment.
  EXPECT_EQ(feed.next_due(), 1001 + EventFeed::MIN_HOLD_MS);
  EXPECT_FALSE(feed.feed(1001 + EventFeed::MIN_HOLD_MS - 1, true));
  EXPECT_EQ(seen().buttons, 1);
  EXPECT_TRUE(feed.feed(1001 + EventFeed::MIN_HOLD_MS, true));
  EXPECT_EQ(seen().buttons, 0);
  EXPECT_TRUE(feed.empty());
}

// A finger that aimed through the loupe presses where it lifts: its press
// waits for the move, and its release needs no hold, only a read of the
// buttons that has seen the press, which the game makes at once.
TEST_F(FeedTest, APressHeldAllAlongIsReleasedOnceAReadOfTheButtonsSawIt) {
  feed.push({K::Move, 100, 200});
  feed.push({K::Down, 0});
  feed.push({K::Up, 0, EventFeed::NO_HOLD});
  feed.feed(1000, true);
  EXPECT_EQ(seen().buttons, 0) << "the move first";
  feed.feed(1000, true);  // the position read that takes the press
  ASSERT_EQ(seen().buttons, 1);
  EXPECT_FALSE(feed.feed(1000, true)) << "no read of the buttons has seen the press yet";
  EXPECT_EQ(feed.next_due(), 1000 + EventFeed::MIN_HOLD_MS) << "nor will one hold it longer than a click";
  feed.buttons_read();
  EXPECT_EQ(feed.next_due(), -1) << "due at once";
  EXPECT_TRUE(feed.feed(1000, true));
  EXPECT_EQ(seen().buttons, 0);
  EXPECT_EQ(seen().left_presses, 1);
  EXPECT_EQ(host::mouse.press_x[0], 100);

  // An ordinary release still waits its moment, whatever read came.
  feed.push({K::Down, 0});
  feed.push({K::Up, 0});
  feed.feed(2000, true);
  feed.buttons_read();
  EXPECT_FALSE(feed.feed(2001, true));
  EXPECT_EQ(seen().buttons, 1);
}

TEST_F(FeedTest, OneButtonChangeAReadAndEventsKeepTheirOrder) {
  feed.push({K::Down, 1});  // right
  feed.push({K::Key, 'a'});
  feed.push({K::Down, 0});  // left, while right is held
  feed.push({K::Key, 'b'});

  feed.feed(0, true);
  EXPECT_EQ(host::mouse.buttons, 2);
  EXPECT_FALSE(host::key_waiting()) << "the key behind the change waits with it";

  feed.feed(1, true);
  EXPECT_EQ(host::mouse.buttons, 3);
  EXPECT_EQ(host::take_key(), 'a');
  EXPECT_EQ(host::take_key(), 0);

  feed.feed(2, true);
  EXPECT_EQ(host::take_key(), 'b');
}

TEST_F(FeedTest, APauseTakesEverythingAtOnce) {
  feed.push({K::Move, 5, 6});
  feed.push({K::Down, 0});
  feed.push({K::Up, 0});
  feed.push({K::ExtendedKey, 72});
  EXPECT_TRUE(feed.feed(0, false));
  EXPECT_TRUE(feed.empty());
  EXPECT_EQ(host::mouse.buttons, 0);
  EXPECT_EQ(host::mouse.presses[0], 1) << "the press is still counted for the driver";
  EXPECT_EQ(host::take_key(), 0);
  EXPECT_EQ(host::take_key(), 72);
}

TEST_F(FeedTest, PositionsAreClampedAndUnknownButtonsIgnored) {
  feed.push({K::Move, -20, 9999});
  feed.push({K::Down, 7});
  feed.feed(0, true);
  EXPECT_EQ(host::mouse.x, 0);
  EXPECT_EQ(host::mouse.y, 349);
  feed.feed(1, true);
  EXPECT_EQ(host::mouse.buttons, 0);
  EXPECT_TRUE(feed.empty());
}

// The page going away lets go of a held button at once: that is the read's
// one button change, and what came after it waits for the next read. The
// release the browser may send later, and coming back, change nothing.
TEST_F(FeedTest, GoingAwayLetsGoOfAHeldButtonAsTheReadsOneChange) {
  feed.push({K::Down, 0});
  feed.feed(0, true);
  ASSERT_EQ(host::mouse.buttons, 1);
  feed.push({K::Focus, 1});
  feed.push({K::Key, 'a'});
  feed.push({K::Up, 0});
  feed.push({K::Focus, 0});
  EXPECT_TRUE(feed.feed(100, true));
  EXPECT_TRUE(host::away);
  EXPECT_EQ(host::mouse.buttons, 0);
  EXPECT_FALSE(host::key_waiting()) << "taken in the same read as the release";
  EXPECT_TRUE(feed.feed(101, true));
  EXPECT_TRUE(host::key_waiting());
  EXPECT_FALSE(host::away);
  EXPECT_EQ(host::mouse.buttons, 0);
  EXPECT_EQ(host::mouse.presses[0], 1);
  EXPECT_TRUE(feed.empty());
}

// The plain writer's files, read back by libpng.
struct PngCase {
  const char* name;
  int width, height;
};

TEST(PlainPng, DecodesToTheSamePaletteAndPixels) {
  const PngCase cases[] = {
      {"the page, several stored blocks", 640, 350},
      {"the text screen", 640, 400},
      {"an odd width", 3, 2},
      {"one pixel", 1, 1},
  };
  uint32_t colours[16];
  for (int i = 0; i < 16; i++) colours[i] = 0x010203u * (uint32_t)i + (uint32_t)(i << 20);
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> indices((size_t)c.width * c.height);
    for (size_t i = 0; i < indices.size(); i++) indices[i] = (uint8_t)((i * 7 + i / 13) % 16);
    indices[0] |= 0xF0;  // bits above the palette's four are not part of the picture
    std::vector<uint8_t> png = qv::headless::plain_png(c.width, c.height, indices.data(), colours);

    const char* path = "plain.png";
    std::ofstream(path, std::ios::binary).write((const char*)png.data(), (std::streamsize)png.size());
    qvtest::StoredPng r = qvtest::read_stored_png(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.color_type, 3);  // palette, as libpng writes the native snapshots
    EXPECT_EQ(r.bit_depth, 4);
    EXPECT_EQ(r.palette, std::vector<uint32_t>(std::begin(colours), std::end(colours)));
    for (uint8_t& v : indices) v &= 15;
    EXPECT_EQ(r.indices, indices);
    std::remove(path);
  }
}

}  // namespace
