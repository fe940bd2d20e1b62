#!/usr/bin/env bash
# Writes bench/README.md from the figures make bench kept (figure.sh): what
# the benchmarks measure, then one table row for each line a benchmark
# printed, and the machine they ran on.
#
#   write_readme.sh FIGURES_DIR OUT
set -eu
dir=$1 out=$2
files=$(find "$dir" -maxdepth 1 -name '[0-9][0-9]*.txt' | LC_ALL=C sort)
[ -n "$files" ] || { echo "write_readme: no figures in $dir (run make bench)" >&2; exit 1; }
{
  cat <<'TEXT'
# Benchmarks

`make bench` prints figures, not pass or fail, and writes this file from
them (`bench/figure.sh` keeps each benchmark's lines, `bench/write_readme.sh`
makes the table); commit it when the figures move. It takes several
minutes. Each figure stands beside the game at an earlier commit
(`TODAY_COMMIT`, 5646cc7 unless told, built from git in `build/bench-today`
and `build/bench-web-before`), release builds throughout.

- Dari 8's cheapest path over 10,000 random boards, each search's first run
  on its board: ours, the search of the earlier commit, a plain
  column-by-column dynamic programme that finds the cost alone, and the
  exhaustive odometer, every answer compared; 2,000 boards whose cheapest
  road is too long to count. The whole analysis (both stages as the set-up
  runs them) is timed as one interval like the plain programme, the two
  stages apart on other boards. The goal: the whole analysis at most twice
  the plain programme, no answer differing from the odometer's, no heap
  allocation.
- `dari8-paths` over random boards, and a headless start to exit beside
  the earlier build and a build without SDL.
- What a waiting game costs in CPU in the real window under Xvfb: the
  opening menu and an instruction page, the farewell, a Dari 8 or Dizu 9
  board and a Vuzo 10 dial waiting for a click, and their revealed
  solutions.
- How soon a pressed button shows sunken and a released one raised again,
  over presses at random moments of the second.
- The page: its sizes (served, gzipped, from disk, the wasm), how long a
  click on "Dari 8" takes to show the board, and the CPU headless Chromium
  spends while it waits.
- The window's CPU, memory, threads and frame times (from the X server's
  damage reports) beside the earlier build and a plain SDL2 program.
- Recordings (`bench/replay_figures.sh`): a Dizu 9 board played by xdotool
  in the window, a square every two seconds, for a minute without
  `--record` and for `REPLAY_MINUTES` (5) with it: the CPU per second of
  play either way (the goal: recording no more than 10% above), the bytes
  of recording per minute of play (the goal: under 20 KB; and with the
  pointer moving half the time), and the recording's headless replay,
  wall time (the goal: under 1 s). Then scripts of 4, 8 and 16 MiB of
  pointer moves and 16 MiB of clicks run headless: peak memory (the goal:
  under 30 MiB for the largest a run takes) and time, beside the earlier
  build, which read a whole script first.
- For phone players, beside the window and the page before they were
  mended (`PHONE_TODAY_COMMIT`, 60acd2e, in `build/bench-phone-today` and
  `build/bench-web-phone-today`): the name entry to the menu in the window
  and in the page, for a name of 17 characters that comes all at once and
  for a short one and Enter (the goal: the menu within 100 ms); what the
  page's first visit downloads from hosts with and without caching headers
  (the goal: each file once); the visit after a deploy that first plays
  the new build, from a host that lets browsers keep files (the goal: the
  second); and on a phone's screen, from a finger's lift to the frame with
  the square marked (the goal: within 16 ms), and to the loupe's frame.

The figures of the last run:

| benchmark | figure |
|---|---|
TEXT
  for f in $files; do
    title=$(head -n1 "$f")
    first=1
    tail -n +2 "$f" | while IFS= read -r line; do
      # One cell a line: runs of blanks closed up, the table's bars escaped.
      line=$(printf '%s' "$line" | sed -e 's/[[:space:]]\{1,\}/ /g' -e 's/^ //' -e 's/ $//' -e 's/|/\\|/g')
      [ -n "$line" ] || continue
      if [ "$first" = 1 ]; then printf '| %s | %s |\n' "$title" "$line"; first=0
      else printf '| | %s |\n' "$line"; fi
    done
  done
  echo
  printf 'Run at commit %s on %s: %s cores, %s.\n' "$(git rev-parse --short HEAD 2>/dev/null || echo '?')" \
    "$(date -u +%Y-%m-%d)" "$(nproc)" "$(uptime | sed 's/.*\(load average\)/\1/')"
} >"$out"
echo "wrote $out"
