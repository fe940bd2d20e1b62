// The keys that win a puzzle from a headless dump of its board, one xdotool
// key name a line, for the window test that plays with the keyboard alone.
//
//   key_player dari8 REVEAL.json   the cheapest path the reveal shows
//   key_player dizu9 BOARD.json    the squares whose block holds 1 to 9
//   key_player vuzo10 BOARD.json   every ring turned back
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "headless_json.h"
#include "support/dizu9_solution.h"
#include "support/key_play.h"

namespace json = qvtest::json;

namespace {

std::vector<int> integers(const json::Value& v) {
  std::vector<int> out;
  for (const json::Value& e : v.array) out.push_back((int)e.integer());
  return out;
}

// A script's key name as xdotool names the key.
std::string xdotool_name(const std::string& k) {
  if (k == "Space") return "space";
  if (k == "Enter") return "Return";
  return k;
}

}  // namespace

int main(int argc, char** argv) {
  json::Value dump;
  std::string error;
  if (argc != 3 || !json::parse_file(argv[2], dump, error)) {
    std::fprintf(stderr, "usage: key_player dari8|dizu9|vuzo10 DUMP.json (%s)\n", error.c_str());
    return 2;
  }
  qvtest::Keys keys;
  if (!std::strcmp(argv[1], "dari8")) {
    keys = qvtest::dari8_keys_for(integers(dump["dari8"]["selected"]));
  } else if (!std::strcmp(argv[1], "dizu9")) {
    keys = qvtest::dizu9_keys(qvtest::targets_of(qvtest::grid_of(dump["dizu9"]["values"])));
  } else if (!std::strcmp(argv[1], "vuzo10")) {
    keys = qvtest::vuzo10_keys(integers(dump["vuzo10"]["offsets"]));
  } else {
    return 2;
  }
  for (const std::string& k : keys) std::printf("%s\n", xdotool_name(k).c_str());
  return keys.empty() ? 1 : 0;
}
