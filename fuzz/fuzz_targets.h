// The fuzzed readers: one entry per reader, each feeding it one input and
// then checking what the rest of the game relies on. A broken rule aborts
// with a message, which libFuzzer and the corpus replay test both report.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qvfuzz {

// The best-times loader. Whatever QV1.SAV holds, the table Load leaves
// (with start-up's defaults after a refusal) saves and loads back unchanged,
// and a file that Load accepts is exactly what Save writes for that table,
// once the times no game can write are made empty places.
void Score_file_input(const uint8_t* data, size_t size);

// The splash reader, drawing into the page with whatever the header says:
// it draws only colour 8, and only inside the picture's own rectangle at
// (120, 25), clipped to the page.
void Splash_input(const uint8_t* data, size_t size);

// The headless script parser: a script either parses or names its bad
// lines, each line judged on its own, and every command it yields is one
// the runner can carry out.
void Script_input(const uint8_t* data, size_t size);

struct Target {
  const char* name;  // also the corpus folder's name
  void (*run)(const uint8_t* data, size_t size);
};
extern const Target TARGETS[3];

// Puts the input into a file of the working folder, as the reader finds it.
void Write_input(const char* target, const char* file_name, const uint8_t* data, size_t size);

// Reports a broken rule and aborts.
[[noreturn]] void Broken(const char* target, const char* rule);

}  // namespace qvfuzz
