// Every test process works in a fresh folder of its own: CTest runs the cases
// of one program side by side, and the game reads and writes QV1.SAV and
// TARVELIN.PCX in the current folder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string scratch;
pid_t owner = 0;

void remove_scratch() {
  if (getpid() != owner || scratch.empty()) return;  // not from a forked child
  std::error_code ec;
  std::filesystem::current_path(std::filesystem::path(scratch).parent_path(), ec);
  std::filesystem::remove_all(scratch, ec);
}

struct ScratchDir {
  ScratchDir() {
    char name[] = "scratch-XXXXXX";
    if (!mkdtemp(name)) {
      std::perror("scratch folder");
      std::exit(1);
    }
    scratch = (std::filesystem::current_path() / name).string();
    if (chdir(name) != 0) {
      std::perror("scratch folder");
      std::exit(1);
    }
    owner = getpid();
    std::atexit(remove_scratch);
  }
} scratch_dir;

}  // namespace
