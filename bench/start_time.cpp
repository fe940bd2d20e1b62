// How long a program takes from its start to its exit, for several programs
// side by side: each is started RUNS times, in turn with the others, in an
// empty scratch folder, with its output thrown away. Prints the median, the
// mean and the least time of each and its median against the last one's.
//
//   start-time-bench RUNS NAME=PROGRAM... -- ARGUMENTS...
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Program {
  std::string name, path;
  std::vector<double> ms;
};

// One start to exit in milliseconds; negative when it failed.
double run_once(const Program& p, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(p.path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid;
  int err = posix_spawn(&pid, p.path.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (err != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  auto t1 = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: start-time-bench RUNS NAME=PROGRAM... -- ARGUMENTS...\n");
    return 2;
  }
  int runs = std::atoi(argv[1]);
  std::vector<Program> programs;
  std::vector<std::string> args;
  int i = 2;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; i++) {
    const char* eq = std::strchr(argv[i], '=');
    if (!eq) {
      std::fprintf(stderr, "start-time-bench: \"%s\" is not NAME=PROGRAM\n", argv[i]);
      return 2;
    }
    programs.push_back({std::string(argv[i], (size_t)(eq - argv[i])), std::string(eq + 1), {}});
  }
  for (i++; i < argc; i++) args.push_back(argv[i]);
  if (runs <= 0 || programs.empty()) return 2;

  char folder[] = "/tmp/qv-start-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) {
    std::perror("start-time-bench: scratch folder");
    return 1;
  }
  // One unmeasured start each, so that every program's files are cached.
  for (Program& p : programs)
    if (run_once(p, args) < 0) {
      std::fprintf(stderr, "start-time-bench: %s (%s) did not run to a clean exit\n", p.name.c_str(), p.path.c_str());
      return 1;
    }
  for (int r = 0; r < runs; r++)
    for (Program& p : programs) p.ms.push_back(run_once(p, args));

  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  double reference = median(programs.back().ms);
  for (Program& p : programs) {
    double sum = 0, least = 1e30;
    for (double m : p.ms) {
      sum += m;
      least = std::min(least, m);
    }
    std::printf("  %-34s median %6.2f ms  mean %6.2f ms  least %6.2f ms  %5.2f x %s\n", p.name.c_str(), median(p.ms),
                sum / (double)p.ms.size(), least, median(p.ms) / reference, programs.back().name.c_str());
  }
  rmdir(folder);
  return 0;
}
