// Running the quorvane binary from a test: headless scripts, its output and
// exit status, and its JSON dumps. Files are named after the running test.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "headless_json.h"

namespace qvtest {

std::string binary();                         // $QV_BINARY
std::string name(const std::string& suffix);  // "<test name>-<suffix>"
std::string slurp(const std::string& path);
// The little-endian 16-bit word at byte `at` of a file's bytes (QV1.SAV's times).
inline int16_t le16(const std::string& bytes, size_t at) {
  return (int16_t)((uint8_t)bytes[at] | (uint8_t)bytes[at + 1] << 8);
}

struct Outcome {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out, err;
};

// Starts the binary with standard input from /dev/null and its output in
// the two files, the current folder its data folder unless `here` is false
// (then the environment chooses it: a test that says so sets HOME and
// XDG_DATA_HOME to folders of its own); finish waits for it and reads them.
pid_t spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err, bool here = true);
Outcome finish(pid_t pid, const std::string& out, const std::string& err);
Outcome run(const std::vector<std::string>& args);
Outcome run_by_environment(const std::vector<std::string>& args);
// Writes the script and runs it headless, with any further options.
Outcome run_script(const std::string& script, std::vector<std::string> more = {}, bool here = true);

json::Value read_dump(const std::string& path);  // a test failure if malformed

}  // namespace qvtest
