#!/bin/bash
# The window's costs side by side, in one run on one private X server:
# the game as built from an earlier commit ("today"), this build ("new"),
# and a plain SDL2 program drawing on its frame buffer ("plain SDL"). Frame
# times come from the X server's damage reports (x_frames), CPU and memory
# from /proc. Prints a table of figures, not a test.
#
#   bench/window_figures.sh TODAY_BUILD NEW_BUILD
# Each build folder holds quorvane and tests/window/{button_probe,x_window_tool};
# NEW_BUILD also bench/{x_frames,plain_sdl}. A missing TODAY_BUILD leaves its
# column empty.
set -u
TODAY=${1:-}
NEW=$2
FRAMES=$(realpath "$NEW/bench/x_frames")
PLAIN=$(realpath "$NEW/bench/plain_sdl")
HERE=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 1; }
WORK=$(mktemp -d)
XVFB_PID="" GAME_PID="" SAMPLER_PID=""
stop_game() {
  local p
  for p in $SAMPLER_PID $GAME_PID; do
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  GAME_PID="" SAMPLER_PID=""
}
trap 'stop_game; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null; rm -rf "$WORK"' EXIT

. "$(dirname "${BASH_SOURCE[0]}")/../tests/window/xvfb_lib.sh"
start_xvfb 1280x1024x24

now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }
# CPU nanoseconds of all the program's threads, to the nanosecond (a clock
# tick's CPU is well under the 10 ms a /proc/PID/stat tick counts).
cpu_ns() { cat "/proc/$GAME_PID"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
status() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$GAME_PID/status" 2>/dev/null; }

# Starts a program in a fresh folder; its window id goes to $win, and a
# sampler writes "ms cpu_ns threads" lines every 20 ms to $WORK/samples.
start() {  # program name [args...]
  local prog=$1 name=$2
  shift 2
  rm -rf "$WORK/run" && mkdir -p "$WORK/run"
  (cd "$WORK/run" && exec "$prog" "$@" >/dev/null 2>&1 </dev/null) &
  GAME_PID=$!
  win=$(timeout 60 xdotool search --sync --name "^$name\$" | head -n1)
  [ -n "$win" ] || { echo "no window named $name"; exit 1; }
  (while kill -0 "$GAME_PID" 2>/dev/null; do echo "$(now_ms) $(cpu_ns) $(status Threads)"; sleep 0.02; done) \
    >"$WORK/samples" &
  SAMPLER_PID=$!
}
click_page() { xdotool mousemove --window "$win" $((2 * $1 + 1)) $(((2 * $2 + 1) * 96 / 70)) click 1; }
# CPU milliseconds between two moments, from the samples.
cpu_between() {  # from_ms to_ms
  awk -v a="$1" -v b="$2" '
    $1 <= a { t0 = $2 } $1 <= b { t1 = $2 } END { printf "%.3f", (t1 - t0) / 1e6 }' "$WORK/samples"
}
max_threads() { awk '$3 > m { m = $3 } END { print m + 0 }' "$WORK/samples"; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A FIG

# fork to the first frame showing the menu's blue (the plain program: its first frame)
first_frames() {  # key program
  local i
  for i in 1 2 3 4 5 6 7; do
    (cd "$WORK" && "$FRAMES" first 0000AA 640 600 "$2")
    sleep 0.2
  done | median
}

game_figures() {  # key build_dir
  local key=$1 qv
  qv=$(realpath "$2/quorvane")
  FIG[$key,start]=$(first_frames "$key" "$qv")
  # The same boards for both builds: the same turns to give Vuzo 10 up.
  start "$qv" Quorvane --seed 5
  sleep 2
  # A puzzle's clock ticking, the pointer resting on the board.
  click_page 320 133  # "Dizu 9"
  sleep 2
  xdotool mousemove --window "$win" 640 400
  sleep 1
  local a b
  a=$(now_ms); sleep 10; b=$(now_ms)
  FIG[$key,tick]=$(awk -v c="$(cpu_between "$a" "$b")" -v s="$(((b - a) / 1000))" 'BEGIN { printf "%.3f", c / s }')
  click_page 590 335 && sleep 1.5 && click_page 320 200 && sleep 1.5  # "Quit", then the answer's click
  # Vuzo 10 given up: twenty animated ring turns.
  click_page 480 132
  sleep 2
  local t0
  t0=$(now_ms)
  "$FRAMES" watch "$win" 9 >"$WORK/frames" &
  local watcher=$!
  sleep 0.3
  click_page 590 335
  wait "$watcher"
  # The animation: frames after the click, until the prompt (a pause of
  # over half a second ends it).
  awk 'NR > 1 && $1 - last > 500 { exit } { print; last = $1 }' <(awk '$1 > 300' "$WORK/frames") >"$WORK/turns"
  local n first last
  n=$(wc -l <"$WORK/turns")
  first=$(head -n1 "$WORK/turns" | cut -d. -f1)
  last=$(tail -n1 "$WORK/turns" | cut -d. -f1)
  if [ "$n" -gt 2 ]; then
    local cpu
    cpu=$(cpu_between $((t0 + first)) $((t0 + last)))
    FIG[$key,turn]=$(awk -v c="$cpu" -v n="$n" 'BEGIN { printf "%.2f", c / (n - 1) }')
    FIG[$key,pace]=$(awk 'NR > 1 { print $1 - p } { p = $1 }' "$WORK/turns" | median)
    FIG[$key,frames]=$n
  fi
  FIG[$key,rss]=$(awk -v k="$(status VmHWM)" 'BEGIN { printf "%.1f", k / 1024 }')
  FIG[$key,threads]=$(max_threads)
  stop_game
  # The press animation's first sunken frame, as bench/press_timing.sh times it.
  bash "$HERE/press_timing.sh" "$2/tests/window/button_probe" "$2/tests/window/x_window_tool" 12 >"$WORK/press" 2>&1
  FIG[$key,press]=$(awk '/press to sunken, on the menu/ { printf "%s / %s", $8, $11 }' "$WORK/press")
}

plain_figures() {
  FIG[plain,start]=$(first_frames plain "$PLAIN")
  start "$PLAIN" "Plain SDL"
  sleep 2
  local a b
  a=$(now_ms); sleep 10; b=$(now_ms)
  FIG[plain,tick]=$(awk -v c="$(cpu_between "$a" "$b")" -v s="$(((b - a) / 1000))" 'BEGIN { printf "%.3f", c / s }')
  FIG[plain,rss]=$(awk -v k="$(status VmHWM)" 'BEGIN { printf "%.1f", k / 1024 }')
  FIG[plain,threads]=$(max_threads)
  stop_game
}

[ -n "$TODAY" ] && [ -x "$TODAY/quorvane" ] && game_figures today "$TODAY"
game_figures new "$NEW"
plain_figures

row() {  # label key goal
  printf "%-44s %12s %12s %12s   %s\n" "$1" "${FIG[today,$2]:--}" "${FIG[new,$2]:--}" "${FIG[plain,$2]:--}" "$3"
}
echo
echo "The window, side by side (Xvfb 1280x1024, window 1280x960):"
printf "%-44s %12s %12s %12s   %s\n" "figure" "today" "new" "plain SDL" "goal"
row "CPU per clock tick on Dizu 9's screen (ms)" tick "at most 0.5"
row "CPU per frame of Vuzo 10's ring turns (ms)" turn "at most 2"
row "frames shown while giving Vuzo 10 up" frames ""
row "median time between those frames (ms)" pace "100 ms pace, no worse"
row "peak memory, max RSS (MiB)" rss "at most 30"
row "threads" threads ""
row "fork to the first menu frame, median (ms)" start "within 60"
row "press to sunken on the menu, median / worst (ms)" press "no worse"
