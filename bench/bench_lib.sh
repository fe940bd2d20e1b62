# Shared by the benchmarks: a private Xvfb, the window build started in a
# scratch folder with its window id in $win, and CPU figures of the game's
# process over a stretch of wall-clock time.
# Reads the caller's arguments: [path/to/quorvane] [seconds].
set -u
QV=${1:-build/release/quorvane}
SECONDS_IDLE=${2:-10}
QV=$(realpath "$QV")
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 1; }
WORK=$(mktemp -d)
XVFB_PID="" GAME_PID=""
trap 'kill $GAME_PID $XVFB_PID 2>/dev/null; wait 2>/dev/null; rm -rf "$WORK"' EXIT

. "$(dirname "${BASH_SOURCE[0]}")/../tests/window/xvfb_lib.sh"
start_xvfb 1280x1024x24

(cd "$WORK" && exec "$QV" --data-dir . >/dev/null 2>&1 </dev/null) &
GAME_PID=$!
win=$(timeout 60 xdotool search --sync --name '^Quorvane$' | head -n1)
[ -n "$win" ] || { echo "no window"; exit 1; }
sleep 2  # let start-up finish and the menu settle

ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat" 2>/dev/null || echo 0; }
hz=$(getconf CLK_TCK)
measure() {
  local label=$1 secs=$2 t0 t1 w0 w1
  t0=$(ticks); w0=$(date +%s.%N)
  sleep "$secs"
  t1=$(ticks); w1=$(date +%s.%N)
  awk -v l="$label" -v t="$((t1 - t0))" -v hz="$hz" -v w0="$w0" -v w1="$w1" 'BEGIN {
    cpu = t / hz; wall = w1 - w0;
    printf "%-28s %6.2f s wall  %6.3f s CPU  %5.2f%% of one core\n", l, wall, cpu, 100 * cpu / wall }'
}

# Clicks page pixel (x, y) in the 1280 x 960 window.
click_page() {
  xdotool mousemove --window "$win" $((2 * $1 + 1)) $(((2 * $2 + 1) * 96 / 70)) click 1
}

# Stops the benchmark when the game has gone before `what` could be measured.
still_running() {  # what
  kill -0 "$GAME_PID" 2>/dev/null || { echo "the game ended before $1 could be measured"; exit 1; }
}

# Wall-clock and CPU time the game spends while a command runs.
timed() {  # label command...
  local label=$1 t0 w0
  shift
  t0=$(ticks); w0=$(date +%s.%N)
  "$@"
  awk -v l="$label" -v t="$(($(ticks) - t0))" -v hz="$hz" -v w0="$w0" -v w1="$(date +%s.%N)" \
    'BEGIN { printf "%-30s%6.2f s wall  %6.3f s CPU\n", l, w1 - w0, t / hz }'
}

# "Quit" on a puzzle's board, then the figures while the answer it shows
# waits for a click, and the click that takes it away.
quit_and_measure() {  # label
  click_page 590 335
  sleep 1
  measure "$1" 3
  click_page 320 200
}
