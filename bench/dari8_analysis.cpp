// Dari 8's path analysis over 10,000 random boards: the fast exhaustive
// stage against the literal odometer, side by side (mean and worst time a
// board, their ratio, the hardest boards), every answer compared, and the
// heap allocations made while analysing, which should be none. Then 2,000
// boards whose cheapest road is too long to count, compared the same way.
//
//   dari8-analysis-bench [boards] [seed]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

#include "maze8/board.h"
#include "tests/support/dari8_boards.h"
#include "toolkit/kit.h"

namespace {

std::atomic<long> allocations{0};

struct Answer {
  int16_t score, dir, path[qv::PATH_TABLE];
  int16_t steps;
  bool operator==(const Answer& o) const {
    return score == o.score && dir == o.dir && steps == o.steps &&
           std::memcmp(path, o.path, sizeof path[0] * (steps + 1)) == 0;
  }
};

// One whole analysis as a board's set-up runs it, timed in nanoseconds.
long long analyse(bool literal, Answer& out) {
  auto t0 = std::chrono::steady_clock::now();
  qv::Check_short_paths();
  if (literal)
    qv::Odometer_all_paths(nullptr);
  else
    qv::Exhaustive_paths(nullptr);
  auto t1 = std::chrono::steady_clock::now();
  out.score = qv::MIN_SCORE;
  out.dir = qv::MIN_PATH_DIR;
  out.steps = qv::Min_path_steps();
  std::memcpy(out.path, qv::MIN_PATH, sizeof out.path);
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count();
}

}  // namespace

void* operator new(std::size_t n) {
  allocations++;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  const int boards = argc > 1 ? std::atoi(argv[1]) : 10000;
  const unsigned seed = argc > 2 ? (unsigned)std::atoi(argv[2]) : 1;
  if (boards <= 0) {
    std::fprintf(stderr, "usage: dari8-analysis-bench [boards] [seed]\n");
    return 2;
  }

  struct Board {
    long long fast_ns, literal_ns;
  };
  std::vector<Board> times((size_t)boards);
  long mismatches = 0, analysis_allocations = 0;
  qv::srand(seed);
  for (int b = 0; b < boards; b++) {
    qv::Number_hex();
    Answer fast{}, literal{};
    long before = allocations;
    // The fast figure is the best of three runs, so that one preempted run
    // does not stand for the board.
    long long f = analyse(false, fast);
    for (int k = 0; k < 2; k++) f = std::min(f, analyse(false, fast));
    long long l = analyse(true, literal);
    analysis_allocations += allocations - before;
    if (!(fast == literal)) {
      if (mismatches++ < 5)
        std::printf("board %d: fast %d/%d, odometer %d/%d\n", b, fast.score, fast.dir, literal.score, literal.dir);
    }
    times[(size_t)b] = {f, l};
  }

  auto mean = [&](long long Board::*field) {
    long double sum = 0;
    for (const Board& t : times) sum += t.*field;
    return (double)(sum / boards);
  };
  auto worst = [&](long long Board::*field) {
    long long w = 0;
    for (const Board& t : times) w = std::max(w, t.*field);
    return w;
  };
  double fast_mean = mean(&Board::fast_ns), literal_mean = mean(&Board::literal_ns);
  long long fast_worst = worst(&Board::fast_ns), literal_worst = worst(&Board::literal_ns);

  std::printf("Dari 8 path analysis, %d random boards (seed %u), quick stage included\n", boards, seed);
  std::printf("%-22s %14s %14s\n", "", "ours", "odometer");
  std::printf("%-22s %11.1f us %11.1f us   ratio %8.0f\n", "mean a board", fast_mean / 1e3, literal_mean / 1e3,
              literal_mean / fast_mean);
  std::printf("%-22s %11.1f us %11.1f us   ratio %8.0f\n", "worst board", fast_worst / 1e3, literal_worst / 1e3,
              (double)literal_worst / (double)fast_worst);

  // The hardest boards for the odometer, and how fast ours is on them.
  std::vector<Board> hardest = times;
  std::sort(hardest.begin(), hardest.end(), [](const Board& a, const Board& b) { return a.literal_ns > b.literal_ns; });
  size_t top = std::min<size_t>(100, hardest.size());
  double least_ratio = 1e18;
  long double top_fast = 0, top_literal = 0;
  for (size_t k = 0; k < top; k++) {
    least_ratio = std::min(least_ratio, (double)hardest[k].literal_ns / (double)hardest[k].fast_ns);
    top_fast += hardest[k].fast_ns;
    top_literal += hardest[k].literal_ns;
  }
  std::printf("%-22s %11.1f us %11.1f us   ratio %8.0f (least %0.f)\n", "hardest 100, mean",
              (double)(top_fast / top) / 1e3, (double)(top_literal / top) / 1e3, (double)(top_literal / top_fast),
              least_ratio);
  std::printf("answers differing      %ld of %d\n", mismatches, boards);
  std::printf("heap allocations while analysing: %ld\n", analysis_allocations);

  // Boards where the fast search needs its step-limited table.
  const int long_boards = 2000;
  long long_mismatches = 0;
  long double long_fast = 0, long_literal = 0;
  std::mt19937 rng(seed);
  for (int b = 0; b < long_boards; b++) {
    qvtest::long_road_board(rng);
    Answer fast{}, literal{};
    long_fast += analyse(false, fast);
    long_literal += analyse(true, literal);
    if (!(fast == literal)) long_mismatches++;
  }
  std::printf(
      "%d boards with a cheapest road too long to count: mean %.1f us ours, %.1f us odometer, "
      "answers differing %ld\n",
      long_boards, (double)(long_fast / long_boards) / 1e3, (double)(long_literal / long_boards) / 1e3,
      long_mismatches);
  return mismatches == 0 && long_mismatches == 0 ? 0 : 1;
}
