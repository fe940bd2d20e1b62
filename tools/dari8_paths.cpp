// dari8-paths: the cheapest path of Dari 8 boards read from standard input.
// Each line is one board, 187 digits 1..8 in index order (blanks between
// them allowed); each gets one line "MIN_SCORE MIN_PATH_DIR ROW C1 ... Ck".
// --literal analyses with the exhaustive odometer instead of the fast search.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "maze8/board.h"

namespace {

// Fills H_VALUE from the line; false (with why) if it is not a board.
bool read_board(std::string_view line, char* why, size_t why_size) {
  int count = 0;
  for (char ch : line) {
    if (ch == ' ' || ch == '\t' || ch == '\r') continue;
    if (ch < '1' || ch > '8') {
      std::snprintf(why, why_size, "'%c' is not a value 1..8", ch);
      return false;
    }
    if (++count > qv::HEX_COUNT) break;
    qv::H_VALUE[count] = (int16_t)(ch - '0');
  }
  if (count > qv::HEX_COUNT) {
    std::snprintf(why, why_size, "more than 187 values");
    return false;
  }
  if (count < qv::HEX_COUNT) {
    std::snprintf(why, why_size, "%d values, not 187", count);
    return false;
  }
  return true;
}

// Answers go out in blocks, not a line at a time.
class Output {
 public:
  ~Output() { flush(); }
  void add(const char* text, size_t n) {
    text_.append(text, n);
    if (text_.size() >= BLOCK) flush();
  }
  void flush() {
    if (!text_.empty()) std::fwrite(text_.data(), 1, text_.size(), stdout);
    text_.clear();
  }

 private:
  static constexpr size_t BLOCK = 1 << 16;
  std::string text_;
};

void answer(bool literal, Output& out) {
  qv::Check_short_paths();
  if (literal)
    qv::Odometer_all_paths(nullptr);
  else
    qv::Exhaustive_paths(nullptr);
  int steps = qv::Min_path_steps();
  char line[8 * (qv::PATH_TABLE + 2)];
  int n = std::snprintf(line, sizeof line, "%d %d", qv::MIN_SCORE, qv::MIN_PATH_DIR);
  for (int i = 0; i <= steps; i++) n += std::snprintf(line + n, sizeof line - (size_t)n, " %d", qv::MIN_PATH[i]);
  line[n++] = '\n';
  out.add(line, (size_t)n);
}

}  // namespace

int main(int argc, char** argv) {
  bool literal = false;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--literal") == 0) {
      literal = true;
    } else {
      std::fprintf(stderr, "Usage: dari8-paths [--literal] < boards\n");
      return 2;
    }
  }

  qv::Hex_tables();
  int status = 0;
  long number = 0;
  char why[64];
  Output out;
  auto line = [&](std::string_view text) {
    number++;
    if (!read_board(text, why, sizeof why)) {
      out.flush();  // the answers before it come first
      std::fprintf(stderr, "dari8-paths: line %ld is not a board: %s\n", number, why);
      status = 2;
      return;
    }
    answer(literal, out);
  };

  // Standard input in large blocks; a line may run over from one to the next.
  std::string pending;
  static char block[1 << 16];
  for (;;) {
    ssize_t got = read(STDIN_FILENO, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::fprintf(stderr, "dari8-paths: cannot read the boards: %s\n", std::strerror(errno));
      return 2;
    }
    if (got == 0) break;
    std::string_view rest(block, (size_t)got);
    for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
      if (pending.empty()) {
        line(rest.substr(0, end));
      } else {
        pending.append(rest.data(), end);
        line(pending);
        pending.clear();
      }
    }
    pending.append(rest);
  }
  // A last line without its line end still counts.
  if (!pending.empty()) line(pending);
  return status;
}
