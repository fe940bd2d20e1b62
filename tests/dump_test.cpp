// What the dumps write: the JSON writer's nesting and escapes, and the code
// page 437 table names and the text screen are turned into UTF-8 through.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "charset/cp437.h"
#include "dump/json_writer.h"
#include "headless_json.h"

namespace qv::dump {
namespace dump_test {

// The writer is checked by parsing its text back, so the decoded values count and not how an
// escape is spelled. The code page is checked at chosen codes, then over its whole range, then by
// whole rows.
TEST(JsonWriter, WriterNestsAndEscapes) {
  JsonWriter w;
  w.begin_object();
  w.field("quote\"key", "a\"b\\c\nd\te\x01");
  w.key("list");
  w.begin_array();
  // Empty containers come first: each must close with nothing inside and still be separated from
  // the next element.
  w.begin_object();
  w.end_object();
  w.begin_array();
  w.end_array();
  w.value(-7);
  w.value(false);
  w.end_array();
  // These three bytes are negative where char is signed, so a plain "below 0x20" test would
  // wrongly escape them.
  w.field("utf8", "\xE2\x95\x94");
  w.end_object();
  EXPECT_TRUE(w.complete());

  qvtest::json::Value v;
  std::string error;
  ASSERT_TRUE(qvtest::json::parse(w.text(), v, error)) << error << "\n" << w.text();
  EXPECT_EQ(v["quote\"key"].string, "a\"b\\c\nd\te\x01");
  ASSERT_EQ(v["list"].array.size(), 4u);
  EXPECT_EQ(v["list"][0].type, qvtest::json::Value::Type::Object);
  EXPECT_EQ(v["list"][1].type, qvtest::json::Value::Type::Array);
  EXPECT_EQ(v["list"][2].integer(), -7);
  EXPECT_EQ(v["list"][3].type, qvtest::json::Value::Type::Bool);
  EXPECT_EQ(v["utf8"].string, "\xE2\x95\x94");
}

TEST(Cp437, EveryCodeHasItsOwnCharacter) {
  struct Case {
    int code;
    const char* utf8;
  } cases[] = {{0, " "},        {1, "\u263A"},   {25, "\u2193"},  {65, "A"},       {127, "\u2302"}, {128, "\u00C7"},
               {176, "\u2591"}, {186, "\u2551"}, {187, "\u2557"}, {188, "\u255D"}, {200, "\u255A"}, {201, "\u2554"},
               {205, "\u2550"}, {219, "\u2588"}, {224, "\u03B1"}, {254, "\u25A0"}, {255, "\u00A0"}};
  for (const Case& k : cases) EXPECT_STREQ(charset::cp437_utf8((uint8_t)k.code), k.utf8) << k.code;

  std::set<std::string> seen;
  // Starts at 1 because code 0 reads as a space, as code 32 does, and would break the count of
  // 255.
  for (int c = 1; c < 256; c++) {
    std::string s = charset::cp437_utf8((uint8_t)c);
    ASSERT_FALSE(s.empty()) << c;
    const unsigned char lead = s[0];
    // The lead byte gives the length: 0xC3 for code 128 means two bytes, 0xE2 for code 176 three.
    const size_t expect_len = lead < 0x80 ? 1 : lead >= 0xE0 ? 3 : 2;
    EXPECT_EQ(s.size(), expect_len) << c;
    for (size_t i = 1; i < s.size(); i++) EXPECT_EQ((unsigned char)s[i] & 0xC0, 0x80) << c;
    seen.insert(s);
  }
  EXPECT_EQ(seen.size(), 255u) << "two codes share a character";
}

TEST(Cp437, RowsKeepEveryByteAndReadNulAsBlank) {
  // The length is passed explicitly, since a zero byte is a cell here and not an end.
  const uint8_t row[] = {'H', 0, 201, ' ', 0};
  EXPECT_EQ(charset::cp437_to_utf8(row, sizeof row), "H \u2554  ");
  EXPECT_EQ(charset::cp437_to_utf8(row, 1), "H");
}

}  // namespace dump_test
}  // namespace qv::dump
