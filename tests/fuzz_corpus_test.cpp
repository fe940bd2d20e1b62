// Replays the fuzzers' corpora (fuzz/corpus/<target>/) through the same
// entries the fuzzers run, so every input that once found a fault, and the
// seeds, stay checked by the ordinary build. A broken rule aborts with the
// rule and, just before it, the name of the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace qvfuzz {
// Names the reader in test names and messages.
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }
}  // namespace qvfuzz

namespace fuzz_corpus_test {

namespace fs = std::filesystem;

class FuzzCorpus : public testing::TestWithParam<qvfuzz::Target> {};

TEST_P(FuzzCorpus, EveryInputKeepsTheRules) {
  fs::path folder = fs::path(QV_FUZZ_CORPUS) / GetParam().name;
  ASSERT_TRUE(fs::is_directory(folder)) << folder;

  std::vector<fs::path> inputs;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) inputs.push_back(e.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << "no seeds in " << folder;

  for (const fs::path& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    ASSERT_TRUE(in) << input;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replaying %s\n", input.c_str());
    GetParam().run(bytes.data(), bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCorpus, testing::ValuesIn(qvfuzz::TARGETS),
                         [](const testing::TestParamInfo<qvfuzz::Target>& target) {
                           return std::string(target.param.name);
                         });

}  // namespace fuzz_corpus_test
