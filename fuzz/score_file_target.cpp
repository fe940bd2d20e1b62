// Fuzzing the best-times loader with whatever bytes QV1.SAV may hold.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "scores/hi_score.h"

namespace qvfuzz {

namespace {

constexpr const char* SCORE_FILE_TARGET = "score_file";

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

// A time some game can have finished in, or the empty place 9999.
bool Possible_time(int16_t t) {
  if (t == 9999) return true;
  if (t < 0 || t > 9999) return false;
  return t / 100 == 99 || t % 100 < 60;
}

// The file as Load takes it: a time no game can write, in rows 0 to 7, is
// an empty place with no name, moved with its name field below the real
// times of its column (which keep their order), and the check value then
// sums what is left.
std::vector<uint8_t> As_loaded(const uint8_t* data) {
  std::vector<uint8_t> b(data, data + qv::SAVE_FILE_SIZE);
  int32_t sum = 0;
  for (int p = 0; p < 3; p++) {
    std::vector<std::vector<uint8_t>> real, emptied;  // each place: its 12 name bytes, then its 2 time bytes
    for (int r = 0; r < qv::RANKED_ROWS; r++) {
      const uint8_t* row = data + 4 + 42 * r;
      std::vector<uint8_t> place(row + 12 * p, row + 12 * p + 12);
      place.insert(place.end(), row + 36 + 2 * p, row + 38 + 2 * p);
      int16_t v = (int16_t)(uint16_t)(place[12] | place[13] << 8);
      if (Possible_time(v)) {
        real.push_back(place);
        sum += v;
      } else {
        place[0] = 0;
        place[12] = 9999 & 0xFF;
        place[13] = 9999 >> 8;
        emptied.push_back(place);
        sum += 9999;
      }
    }
    real.insert(real.end(), emptied.begin(), emptied.end());
    for (int r = 0; r < qv::RANKED_ROWS; r++) {
      uint8_t* row = b.data() + 4 + 42 * r;
      std::memcpy(row + 12 * p, real[r].data(), 12);
      std::memcpy(row + 36 + 2 * p, real[r].data() + 12, 2);
    }
  }
  for (int k = 0; k < 4; k++) b[424 + k] = (uint8_t)((uint32_t)sum >> (8 * k));
  return b;
}

}  // namespace

void Score_file_input(const uint8_t* data, size_t size) {
  Write_input(SCORE_FILE_TARGET, qv::SAVE_FILE_NAME, data, size);
  std::memset(qv::hi_score, 0, sizeof qv::hi_score);  // as start-up finds it
  int16_t loaded = qv::Load();
  if (loaded != 0 && loaded != 1) Broken(SCORE_FILE_TARGET, "Load answered neither 0 nor 1");
  if (loaded == 0) {
    if (size < (size_t)qv::SAVE_FILE_SIZE) Broken(SCORE_FILE_TARGET, "Load accepted a file shorter than 428 bytes");
    if (std::memcmp(data, "Q&V\1", 4) != 0)
      Broken(SCORE_FILE_TARGET, "Load accepted a file without the signature and version 1");
    if (!Table_matches_file(As_loaded(data).data()))
      Broken(SCORE_FILE_TARGET,
             "the table loaded is not the table in the file (impossible times made empty, at the foot)");
  } else {
    qv::Default_scores();
  }

  qv::Score_row kept[qv::SCORE_ROWS];
  std::memcpy(kept, qv::hi_score, sizeof kept);
  if (qv::Save() != 0) Broken(SCORE_FILE_TARGET, "Save failed in a writable folder");
  std::vector<uint8_t> saved = Read_file();
  if (saved.size() != (size_t)qv::SAVE_FILE_SIZE) Broken(SCORE_FILE_TARGET, "Save did not write 428 bytes");
  if (loaded == 0 && saved != As_loaded(data))
    Broken(SCORE_FILE_TARGET,
           "an accepted file does not save back as the same 428 bytes (impossible times made empty, at the foot)");

  std::memset(qv::hi_score, 0x5A, sizeof qv::hi_score);
  if (qv::Load() != 0) Broken(SCORE_FILE_TARGET, "a table Save wrote does not load");
  if (std::memcmp(kept, qv::hi_score, sizeof kept) != 0)
    Broken(SCORE_FILE_TARGET, "a table changed on its way through Save and Load");
}

}  // namespace qvfuzz
