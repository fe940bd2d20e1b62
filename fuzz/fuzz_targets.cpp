// The table of fuzzed readers, their inputs' files, and the report of a
// broken rule.
#include "fuzz/fuzz_targets.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace qvfuzz {

// Pairs each reader with the name of its corpus folder.
const Target TARGETS[3] = {
    {"score_file", Score_file_input},
    {"splash", Splash_input},
    {"script", Script_input},
};

void Write_input(const char* target, const char* file_name, const uint8_t* data, size_t size) {
  // O_TRUNC drops the tail of a longer earlier input, and an empty input leaves an empty file.
  int fd = open(file_name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Broken(target, "cannot write the input in the working folder");
  size_t done = 0;
  // write may take fewer bytes than asked: after 4 of 10, the next call sends 6 from data + 4. A
  // return of 0 also stops, since retrying it could loop forever.
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) Broken(target, "cannot write the input in the working folder");
    done += (size_t)n;
  }
  close(fd);
}

void Broken(const char* target, const char* rule) {
  std::fprintf(stderr, "\n%s: %s\n", target, rule);
  std::fflush(stderr);
  std::abort();
}

}  // namespace qvfuzz
