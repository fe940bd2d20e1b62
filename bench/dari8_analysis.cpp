// Dari 8's path analysis over 10,000 random boards, side by side on every
// board: our exact search, the search as it stood at commit 5646cc7
// ("today"), a plain column-by-column dynamic programme that finds the
// cheapest cost alone (no tie-breaking, no step limit), and the literal
// odometer, whose answer every search is compared with. Each figure is the
// first run on its board (cold: the board is new to the search), in an
// order that changes from board to board; then the heap allocations made
// while analysing, which should be none, and 2,000 boards whose cheapest
// road is too long to count, compared the same way.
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

namespace qv::today {
void Check_short_paths(void);
void Exhaustive_paths(void (*row_done)(int16_t rows_done));
}  // namespace qv::today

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

using Clock = std::chrono::steady_clock;
long long ns(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count();
}

enum Search { OURS, TODAY, LITERAL };

// One whole analysis as a board's set-up runs it: the quick stage, then the
// exhaustive stage; both times in nanoseconds.
struct Timing {
  long long quick = 0, exhaustive = 0;
  long long whole() const { return quick + exhaustive; }
};
Timing analyse(Search search, Answer& out) {
  Timing t;
  auto t0 = Clock::now();
  if (search == TODAY)
    qv::today::Check_short_paths();
  else
    qv::Check_short_paths();
  auto t1 = Clock::now();
  if (search == OURS)
    qv::Exhaustive_paths(nullptr);
  else if (search == TODAY)
    qv::today::Exhaustive_paths(nullptr);
  else
    qv::Odometer_all_paths(nullptr);
  auto t2 = Clock::now();
  t.quick = ns(t0, t1);
  t.exhaustive = ns(t1, t2);
  out.score = qv::MIN_SCORE;
  out.dir = qv::MIN_PATH_DIR;
  out.steps = qv::Min_path_steps();
  std::memcpy(out.path, qv::MIN_PATH, sizeof out.path);
  return t;
}

// The plain dynamic programme: column by column from the left, the least
// cost of standing on each hex having arrived up-right, down-right, up or
// down, and at the end the least in the far column. Only the cost: no path,
// no order among equal ones, no limit on the steps.
int16_t Plain_dp(void) {
  constexpr int NONE = 1 << 20, ROWS = qv::HEX_ROWS, COLS = qv::HEX_COLS;
  // What it costs to leave a hex of the column before up-right or
  // down-right; row r at r + 1, with a margin of NONE above and below.
  int leave_up_right[ROWS + 2], leave_down_right[ROWS + 2];
  leave_up_right[0] = leave_down_right[0] = leave_up_right[ROWS + 1] = leave_down_right[ROWS + 1] = NONE;
  for (int r = 0; r < ROWS; r++) leave_up_right[r + 1] = leave_down_right[r + 1] = qv::H_VALUE[r * COLS + 1];
  int best = NONE;
  for (int c = 1; c < COLS; c++) {
    // Up-right from row r of column c - 1 leads to row r + ur.
    int ur = (c - 1) & 1 ? -1 : 0, dr = ur + 1;
    int value[ROWS], up_right[ROWS], down_right[ROWS], up[ROWS], down[ROWS];
    for (int r = 0; r < ROWS; r++) {
      value[r] = qv::H_VALUE[r * COLS + c + 1];
      up_right[r] = leave_up_right[r + 1 - ur] + value[r];
      down_right[r] = leave_down_right[r + 1 - dr] + value[r];
    }
    // Heading up a walker came from below, heading down from above.
    up[ROWS - 1] = NONE;
    for (int r = ROWS - 2; r >= 0; r--) up[r] = value[r] + std::min(up_right[r + 1], up[r + 1]);
    down[0] = NONE;
    for (int r = 1; r < ROWS; r++) down[r] = value[r] + std::min(down_right[r - 1], down[r - 1]);
    for (int r = 0; r < ROWS; r++) {
      int across = std::min(up_right[r], down_right[r]);
      leave_up_right[r + 1] = std::min(across, up[r]);
      leave_down_right[r + 1] = std::min(across, down[r]);
      if (c == COLS - 1) best = std::min({best, across, up[r], down[r]});
    }
  }
  return (int16_t)best;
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
    Timing ours, today, literal;
    long long dp_ns;
  };
  std::vector<Board> times((size_t)boards);
  long mismatches = 0, today_mismatches = 0, dp_differs = 0, analysis_allocations = 0;
  qv::srand(seed);
  for (int b = 0; b < boards; b++) {
    qv::Number_hex();
    Board& t = times[(size_t)b];
    Answer ours{}, today{}, literal{};
    int16_t dp = 0;
    long before = allocations;
    // Each search's first run on the board, the three in turn first.
    for (int k = 0; k < 3; k++) {
      switch ((b + k) % 3) {
        case 0: t.ours = analyse(OURS, ours); break;
        case 1: t.today = analyse(TODAY, today); break;
        case 2: {
          auto t0 = Clock::now();
          dp = Plain_dp();
          t.dp_ns = ns(t0, Clock::now());
          break;
        }
      }
    }
    t.literal = analyse(LITERAL, literal);
    analysis_allocations += allocations - before;
    if (!(ours == literal)) {
      if (mismatches++ < 5)
        std::printf("board %d: ours %d/%d, odometer %d/%d\n", b, ours.score, ours.dir, literal.score, literal.dir);
    }
    today_mismatches += !(today == literal);
    dp_differs += dp != literal.score;
  }

  auto mean = [&](auto field) {
    long double sum = 0;
    for (const Board& t : times) sum += field(t);
    return (double)(sum / boards) / 1e3;
  };
  auto worst = [&](auto field) {
    long long w = 0;
    for (const Board& t : times) w = std::max(w, field(t));
    return (double)w / 1e3;
  };
  auto ours_whole = [](const Board& t) { return t.ours.whole(); };
  auto ours_exh = [](const Board& t) { return t.ours.exhaustive; };
  auto ours_quick = [](const Board& t) { return t.ours.quick; };
  auto today_whole = [](const Board& t) { return t.today.whole(); };
  auto today_exh = [](const Board& t) { return t.today.exhaustive; };
  auto today_quick = [](const Board& t) { return t.today.quick; };
  auto dp = [](const Board& t) { return t.dp_ns; };
  auto literal_whole = [](const Board& t) { return t.literal.whole(); };

  std::printf("Dari 8 path analysis, %d random boards (seed %u), first run on each board\n", boards, seed);
  std::printf("%-34s %10s %10s %10s %12s\n", "", "ours", "today", "plain DP", "odometer");
  std::printf("%-34s %7.2f us %7.2f us %10s %9.1f us\n", "quick + exhaustive, mean", mean(ours_whole),
              mean(today_whole), "", mean(literal_whole));
  std::printf("%-34s %7.2f us %7.2f us %7.2f us\n", "exhaustive stage alone, mean", mean(ours_exh), mean(today_exh),
              mean(dp));
  std::printf("%-34s %7.2f us %7.2f us\n", "quick stage alone, mean", mean(ours_quick), mean(today_quick));
  std::printf("%-34s %7.2f us %7.2f us %7.2f us %9.1f us\n", "worst board (whole; DP alone)", worst(ours_whole),
              worst(today_whole), worst(dp), worst(literal_whole));
  std::printf("exhaustive stage / plain DP: ours %.2f (goal at most 2), today %.2f\n", mean(ours_exh) / mean(dp),
              mean(today_exh) / mean(dp));
  std::printf("quick + exhaustive / plain DP: ours %.2f, today %.2f\n", mean(ours_whole) / mean(dp),
              mean(today_whole) / mean(dp));

  // The hardest boards for the odometer, and how fast ours is on them.
  std::vector<Board> hardest = times;
  std::sort(hardest.begin(), hardest.end(),
            [](const Board& a, const Board& b) { return a.literal.whole() > b.literal.whole(); });
  size_t top = std::min<size_t>(100, hardest.size());
  long double top_ours = 0, top_literal = 0;
  for (size_t k = 0; k < top; k++) {
    top_ours += hardest[k].ours.whole();
    top_literal += hardest[k].literal.whole();
  }
  std::printf("hardest 100 for the odometer: mean %.2f us ours, %.1f us odometer\n", (double)(top_ours / top) / 1e3,
              (double)(top_literal / top) / 1e3);
  std::printf("answers differing from the odometer: ours %ld, today %ld of %d\n", mismatches, today_mismatches, boards);
  std::printf("plain DP's cost differing from the odometer's (roads too long to count): %ld\n", dp_differs);
  std::printf("heap allocations while analysing: %ld\n", analysis_allocations);

  // Boards where the exact search needs its step-limited table.
  const int long_boards = 2000;
  long long_mismatches = 0;
  long double long_ours = 0, long_today = 0, long_literal = 0;
  std::mt19937 rng(seed);
  for (int b = 0; b < long_boards; b++) {
    qvtest::long_road_board(rng);
    Answer ours{}, today{}, literal{};
    long_ours += analyse(OURS, ours).whole();
    long_today += analyse(TODAY, today).whole();
    long_literal += analyse(LITERAL, literal).whole();
    if (!(ours == literal)) long_mismatches++;
  }
  std::printf(
      "%d boards with a cheapest road too long to count: mean %.1f us ours, %.1f us today, %.1f us odometer, "
      "answers differing %ld\n",
      long_boards, (double)(long_ours / long_boards) / 1e3, (double)(long_today / long_boards) / 1e3,
      (double)(long_literal / long_boards) / 1e3, long_mismatches);
  return mismatches == 0 && long_mismatches == 0 ? 0 : 1;
}
