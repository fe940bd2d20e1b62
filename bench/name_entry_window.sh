#!/bin/bash
# How soon the real window goes from the name entry to the menu: a Dizu 9
# board won by clicks under Xvfb, then either a name typed faster than the
# game reads keys (17 characters while the game is stopped, all waiting
# when it goes on: the eleventh ends the entry) or a short name typed and
# Enter pressed a moment later; timed from the last key sent (or the game
# going on) to the menu's board on the screen, each run a fresh game.
# Prints figures; the goal is the menu within 100 ms of the Enter.
#
#   bench/name_entry_window.sh LABEL path/to/quorvane path/to/x_window_tool [runs]
# (the x_window_tool of this tree, whichever game it times)
set -u
LABEL=$1
QV=$(realpath "$2")
XTOOL=$(realpath "$3")
RUNS=${4:-5}
SEED=4242
WORK=$(mktemp -d)
. "$(dirname "$0")/../tests/window/window_lib.sh"
trap 'cleanup; rm -rf "$WORK"' EXIT
skip_without Xvfb xdotool node
export ASAN_OPTIONS=detect_leaks=0
start_xvfb 1280x1024x24

# The board's targets, "column row" a line, from a headless run on the seed.
printf 'wait 300\nclick 320 132\nwait 400\ndump %s\n' "$WORK/board.json" >"$WORK/board.txt"
(cd "$WORK" && "$QV" --data-dir . --headless --script board.txt --seed $SEED >/dev/null 2>&1)
mapfile -t TARGETS < <(node -e '
  const v = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8")).dizu9.values;
  for (let r = 1; r < 10; r++) for (let c = 1; c < 15; c++) {
    const s = new Set();
    for (let i = -1; i <= 1; i++) for (let j = -1; j <= 1; j++) s.add(v[r + i][c + j]);
    if (s.size === 9) console.log(c, r);
  }' "$WORK/board.json")
[ "${#TARGETS[@]}" -gt 0 ] || fail "no targets for seed $SEED"

# From a fresh start to the name entry.
to_name_entry() {
  rm -rf "$WORK/game" && mkdir -p "$WORK/game"
  (cd "$WORK/game" && exec "$QV" --data-dir . --seed $SEED >/dev/null 2>&1 </dev/null) &
  GAME_PID=$!
  win=$(find_window)
  read -r w h <<<"$(window_size "$win")"
  wait_page 160 155 FFFF55
  click_page 320 132
  wait_page 536 267 FFFFFF  # the board's last square
  local t c r
  for t in "${TARGETS[@]}"; do
    read -r c r <<<"$t"
    click_page $((86 + 30 * c)) $((35 + 22 * r))
  done
  click_page 500 335
  wait_page 265 105 FFFFFF 30  # the entry box
  sleep 0.3
}

# The game ended, and its window gone, before the next one starts.
end_game() {
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
  local i
  for i in $(seq 1 100); do
    xdotool search --name '^Quorvane$' >/dev/null 2>&1 || return 0
    sleep 0.05
  done
}

# Milliseconds from now until the menu's board shows.
ms_to_menu() {
  local start x y
  start=$(now_ms)
  read -r x y <<<"$(at 160 155)"
  while [ "$(pixel "$win" "$x" "$y")" != FFFF55 ]; do
    [ $(($(now_ms) - start)) -gt 30000 ] && { echo -1; return; }
  done
  echo $(($(now_ms) - start))
}

summary() {
  sort -n | awk -v label="$1" '{ v[NR] = $1 } END {
    if (NR == 0) { printf "  %-54s nothing timed\n", label; exit }
    printf "  %-54s median %6d ms  range %d to %d ms  (%d runs)\n", label, v[int((NR + 1) / 2)], v[1], v[NR], NR }'
}

for ((i = 0; i < RUNS; i++)); do
  to_name_entry
  # The game stopped while the keys come, as a busy machine would keep it
  # from reading: all 17 are waiting when it reads again.
  kill -STOP "$GAME_PID"
  xdotool type --window "$win" --delay 0 Bartholomewsonian
  kill -CONT "$GAME_PID"
  ms_to_menu >>"$WORK/long.txt"
  end_game
  to_name_entry
  xdotool type --window "$win" --delay 80 Ada
  sleep 0.3
  xdotool key --window "$win" Return
  ms_to_menu >>"$WORK/short.txt"
  end_game
done
echo "name entry to the menu in the window, $LABEL"
summary "17 characters at once, the game going on to the menu" <"$WORK/long.txt"
summary "a short name, Enter to the menu" <"$WORK/short.txt"
