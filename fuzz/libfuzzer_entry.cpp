// libFuzzer's entry for one reader; the build names it in QV_FUZZ_TARGET.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::QV_FUZZ_TARGET(data, size);
  return 0;
}
