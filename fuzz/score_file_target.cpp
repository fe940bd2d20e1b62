// Fuzzing the best-times loader with whatever bytes QV1.SAV may hold.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "scores/hi_score.h"

namespace qvfuzz {

namespace {

constexpr const char* NAME = "score_file";

std::vector<uint8_t> Read_file() {
  std::vector<uint8_t> bytes;
  int fd = open(qv::SAVE_FILE_NAME, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  uint8_t buf[1024];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
  close(fd);
  return bytes;
}

// The file's table as its layout reads, independently of the loader: names
// byte for byte, times as signed little-endian words.
bool Table_matches_file(const uint8_t* data) {
  for (int r = 0; r < qv::SCORE_ROWS; r++)
    for (int p = 0; p < 3; p++) {
      const uint8_t* row = data + 4 + 42 * r;
      if (std::memcmp(qv::hi_score[r].best_name[p], row + 12 * p, 12) != 0) return false;
      int16_t t = (int16_t)(uint16_t)(row[36 + 2 * p] | row[37 + 2 * p] << 8);
      if (qv::hi_score[r].best_time[p] != t) return false;
    }
  return true;
}

}  // namespace

void Score_file_input(const uint8_t* data, size_t size) {
  Write_input(NAME, qv::SAVE_FILE_NAME, data, size);
  std::memset(qv::hi_score, 0, sizeof qv::hi_score);  // as start-up finds it
  int16_t loaded = qv::Load();
  if (loaded != 0 && loaded != 1) Broken(NAME, "Load answered neither 0 nor 1");
  if (loaded == 0) {
    if (size < (size_t)qv::SAVE_FILE_SIZE) Broken(NAME, "Load accepted a file shorter than 428 bytes");
    if (std::memcmp(data, "Q&V\1", 4) != 0) Broken(NAME, "Load accepted a file without the signature and version 1");
    if (!Table_matches_file(data)) Broken(NAME, "the table loaded is not the table in the file");
  } else {
    qv::Default_scores();
  }

  qv::Score_row kept[qv::SCORE_ROWS];
  std::memcpy(kept, qv::hi_score, sizeof kept);
  if (qv::Save() != 0) Broken(NAME, "Save failed in a writable folder");
  std::vector<uint8_t> saved = Read_file();
  if (saved.size() != (size_t)qv::SAVE_FILE_SIZE) Broken(NAME, "Save did not write 428 bytes");
  if (loaded == 0 && std::memcmp(saved.data(), data, saved.size()) != 0)
    Broken(NAME, "an accepted file does not save back as the same 428 bytes");

  std::memset(qv::hi_score, 0x5A, sizeof qv::hi_score);
  if (qv::Load() != 0) Broken(NAME, "a table Save wrote does not load");
  if (std::memcmp(kept, qv::hi_score, sizeof kept) != 0)
    Broken(NAME, "a table changed on its way through Save and Load");
}

}  // namespace qvfuzz
