// Judging a script line by line, for the in-memory parse and the file
// reader alike: each line's commands, or the header it sets, or its error.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/script.h"

namespace qv::headless {

// A line is judged on its own, except for where it stands: the header's
// lines only before the first input command, each of them once, and
// nothing after an end line.
class LineChecker {
 public:
  // Line `line` as read, without its '\n'. Its commands go to `out`, a
  // header line into `header`; the error message, or empty when good.
  std::string check(int line, std::string_view raw, std::vector<Command>& out, Header& header);
  // The message for a line longer than MAX_LINE_BYTES.
  static std::string too_long();

 private:
  bool input_seen_ = false;
  bool ended_ = false;
  unsigned header_seen_ = 0;  // a bit for each header command given
};

}  // namespace qv::headless
