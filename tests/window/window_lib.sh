# Shared by the window tests: a private X server, the game started in a
# scratch folder, and ways to look at its window.
# Callers set QV (the game), XTOOL (x_window_tool) and WORK (a scratch folder).

set -u

fail() {
  echo "FAIL: $*" >&2
  # What the game said, when it was started in the scratch folder.
  if [ -s "${WORK:-}/stderr.txt" ]; then
    echo "--- the game's standard error (last lines):" >&2
    tail -n 30 "$WORK/stderr.txt" >&2
  fi
  exit 1
}

skip_without() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

XVFB_PID=""
GAME_PID=""
OTHER_PID="" WM_PID=""

cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "$OTHER_PID" ] && kill "$OTHER_PID" 2>/dev/null
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# start_xvfb [size]: the private X server.
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"

# For a test that takes the focus away from the game and back: a window
# manager (openbox) and another program's window, "Other", in the bottom
# right corner of a 1280x1024 screen; $OTHER is its id. Call it after
# start_xvfb; cleanup ends both.
start_wm_and_other() {
  openbox >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  "$XTOOL" other Other &
  OTHER_PID=$!
  OTHER=$(timeout 30 xdotool search --sync --name '^Other$' | head -n1)
  [ -n "$OTHER" ] || fail "the other window did not appear"
  xdotool windowmove "$OTHER" 960 760
}

# A test that checks what the window shows, not how long it stays, may
# shorten the game's pauses (the splash, the messages, a ring's turn, the
# farewell) to a share of their length before it starts the game:
#   PAUSE_SCALE=0.25
# start_game then hands it on as the hidden --test-pause-scale. The puzzle
# clock, the holds of a click and the focus keep real time.
PAUSE_SCALE=${PAUSE_SCALE:-}
pause_option() { [ -n "$PAUSE_SCALE" ] && echo "--test-pause-scale=$PAUSE_SCALE"; }

# Start the game in the scratch folder; its output goes to files there.
start_game() {
  # shellcheck disable=SC2046
  (cd "$WORK" && exec "$QV" --data-dir . $(pause_option) "$@" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt" </dev/null) &
  GAME_PID=$!
}

# The game's window id, waiting generously for a slow machine.
find_window() {
  local id
  id=$(timeout 60 xdotool search --sync --name '^Quorvane$' 2>/dev/null | head -n1)
  [ -n "$id" ] || fail "no window named Quorvane appeared"
  echo "$id"
}

# Window width and height as "W H".
window_size() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  echo "$WIDTH $HEIGHT"
}

# Resize the window and wait until it has taken the size; leaves it in w, h.
resize_window() {
  local win=$1 want="$2 $3" i
  xdotool windowsize "$win" "$2" "$3"
  for i in $(seq 1 300); do
    [ "$(window_size "$win")" = "$want" ] && break
    sleep 0.1
  done
  read -r w h <<<"$(window_size "$win")"
  [ "$w $h" = "$want" ] || fail "window did not take the size $want"
}

pixel() { "$XTOOL" pixel "$1" "$2" "$3" 2>/dev/null; }

# Wait until the window point (x, y) shows colour RRGGBB (for up to $5
# seconds, 60 by default), looking every few milliseconds.
wait_for_pixel() {
  local win=$1 x=$2 y=$3 want=$4 timeout=${5:-60} last
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before $x,$y could show $want"
  last=$("$XTOOL" wait "$win" "$x" "$y" "$want" $((timeout * 1000)) "$GAME_PID" 2>/dev/null)
  case $? in
    0) return 0 ;;
    3) fail "the game ended while waiting for $want at $x,$y" ;;
    *) fail "window point $x,$y never showed $want (last $last)" ;;
  esac
}

# The window point over page pixel (px, py) of the 640 x 350 page, through
# the 4:3 letterbox of a w x h window.
page_point() {
  local w=$1 h=$2 px=$3 py=$4 bw bh bx by
  if [ $((w * 3)) -gt $((h * 4)) ]; then bh=$h; bw=$((h * 4 / 3)); else bw=$w; bh=$((w * 3 / 4)); fi
  bx=$(((w - bw) / 2)); by=$(((h - bh) / 2))
  echo "$((bx + (2 * px + 1) * bw / 1280)) $((by + (2 * py + 1) * bh / 700))"
}

now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }

# Wait up to limit_ms of wall-clock time for the game to end; its status is
# left in EXIT_STATUS. Fails (returns 1) when it is still running then.
EXIT_STATUS=""
wait_for_exit() {
  local limit_ms=$1 start
  start=$(now_ms)
  while kill -0 "$GAME_PID" 2>/dev/null; do
    [ $(($(now_ms) - start)) -gt "$limit_ms" ] && return 1
    sleep 0.01
  done
  wait "$GAME_PID"
  EXIT_STATUS=$?
  GAME_PID=""
}

# The button probe (button_probe.cpp) started in MODE ("menu" or "clock")
# with its "Dizu 9" button up. Leaves in WIN its window, in AT_X AT_Y the
# window point over the button's middle, page (320,133), and in PROBE_X
# PROBE_Y one inside the two-pixel band under its top edge, page rows 121
# and 122 (white raised, dark blue sunken): between the rows, clear of
# either edge.
open_button_probe() {
  start_game "$1"
  WIN=$(find_window)
  local w h
  read -r w h <<<"$(window_size "$WIN")"
  read -r AT_X AT_Y <<<"$(page_point "$w" "$h" 320 133)"
  read -r PROBE_X PROBE_Y <<<"$(page_point "$w" "$h" 290 122)"
  PROBE_Y=$((PROBE_Y - h / 700))
  wait_for_pixel "$WIN" "$PROBE_X" "$PROBE_Y" FFFFFF 60
}

# The common opening of a window test: the tools are there, a fresh scratch
# folder, a private X server, the game started; leaves its window id in WIN.
open_game_window() {
  skip_without Xvfb xdotool
  rm -rf "$WORK" && mkdir -p "$WORK"
  export ASAN_OPTIONS=detect_leaks=0  # the X libraries' own leaks
  start_xvfb 1280x1024x24
  start_game
  WIN=$(find_window)
}

# Page pixels of a game window: these read the window id from $win and its
# size from $w and $h. at prints the window point over page pixel (px, py).
at() { page_point "$w" "$h" "$1" "$2"; }

click_page() {
  local x y
  read -r x y <<<"$(at "$1" "$2")"
  xdotool mousemove --window "$win" "$x" "$y"
  sleep 0.2
  xdotool click --window "$win" 1
}

# Wait (up to $4 seconds, 30 by default) until page pixel ($1, $2) shows $3.
wait_page() {
  local x y
  read -r x y <<<"$(at "$1" "$2")"
  wait_for_pixel "$win" "$x" "$y" "$3" "${4:-30}"
}

# A digest of what page rectangle ($1, $2)-($3, $4) shows in the window now.
page_region() {
  local l t r b
  read -r l t <<<"$(at "$1" "$2")"
  read -r r b <<<"$(at "$3" "$4")"
  "$XTOOL" region "$win" "$l" "$t" "$r" "$b" || fail "cannot read the window"
}

# Wait (up to $6 seconds, 10 by default) until page rectangle ($1, $2)-($3,
# $4) no longer shows digest $5 and holds still: the same digest twice, a
# tenth of a second apart, so that a drawing (a ring's turn) is over.
wait_page_change() {
  local limit=$((${6:-10} * 10)) last="" now i
  for ((i = 0; i < limit; i++)); do
    now=$(page_region "$1" "$2" "$3" "$4")
    [ "$now" != "$5" ] && [ "$now" = "$last" ] && return 0
    last=$now
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while page rectangle $1,$2-$3,$4 was to change"
    sleep 0.1
  done
  fail "page rectangle $1,$2-$3,$4 did not change and settle"
}

# Dizu 9 on a seed: the board the seed deals, from the headless runner, and
# its targets as "column row" lines in file $2.
dizu9_targets() {
  local seed=$1 out=$2 board
  board=$(dirname "$out")/board
  mkdir -p "$board"
  printf 'wait 300\nclick 320 132\nwait 400\ndump board.json\n' >"$board/script"
  (cd "$board" && "$QV" --data-dir . --headless --script script --seed "$seed" >/dev/null 2>&1) ||
    fail "the headless runner could not deal the board"
  grep -o '"values": *\[\[[][0-9, ]*\]\]' "$board/board.json" | head -n1 | tr -d '"values: []' |
    awk -F, '{
      for (i = 0; i < 176; i++) v[int(i / 16), i % 16] = $(i + 1)
      for (r = 1; r <= 9; r++) for (c = 1; c <= 14; c++) {
        delete seen; n = 0
        for (dr = -1; dr <= 1; dr++) for (dc = -1; dc <= 1; dc++) if (!(v[r + dr, c + dc] in seen)) { seen[v[r + dr, c + dc]]; n++ }
        if (n == 9) print c, r
      }
    }' >"$out"
  [ -s "$out" ] || fail "seed $seed deals no target squares"
}
# The page point of Dizu 9's square at column $1, row $2; waiting (up to 10
# seconds) until the square shows fill $3.
square() { echo $((95 + 30 * $1)) $((41 + 22 * $2)); }
marked() { wait_page $((84 + 30 * $1)) $((32 + 22 * $2)) "$3" 10; }
