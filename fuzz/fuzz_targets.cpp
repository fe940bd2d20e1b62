// The table of fuzzed readers and the report of a broken rule.
#include "fuzz/fuzz_targets.h"

#include <cstdio>
#include <cstdlib>

namespace qvfuzz {

const Target TARGETS[3] = {
    {"score_file", Score_file_input},
    {"splash", Splash_input},
    {"script", Script_input},
};

void Broken(const char* target, const char* rule) {
  std::fprintf(stderr, "\n%s: %s\n", target, rule);
  std::fflush(stderr);
  std::abort();
}

}  // namespace qvfuzz
