#!/bin/bash
# The window redraws only what changed, so after many small changes (the
# pointer swept over the menu in an odd-sized window, where every page row
# is smoothed across window rows) the picture must still be exactly what a
# whole redraw gives: unmapping and mapping the window again makes one.
# While it is unmapped the server keeps nothing, so this also shows that
# an uncovered window gets its whole picture back.
QV=$1 XTOOL=$2 WORK=$3
. "$(dirname "$0")/window_lib.sh"
# What is shown matters here, not how long: the game's pauses are shortened.
PAUSE_SCALE=0.3
open_game_window
win=$WIN
wait_for_pixel "$win" 640 600 0000AA

resize_window "$win" 1003 517
read -r lx ly <<<"$(at 1 250)"
wait_for_pixel "$win" "$lx" "$ly" 0000AA

# Across the buttons and back: each move redraws two small pieces.
for i in $(seq 0 40); do
  read -r x y <<<"$(at $((15 * i + 7)) $((8 * i + 11)))"
  xdotool mousemove --window "$win" "$x" "$y"
  sleep 0.03
done
read -r x y <<<"$(at 600 20)"
xdotool mousemove --window "$win" "$x" "$y"
sleep 1
"$XTOOL" snap "$win" "$WORK/after_changes.png" || fail "no snapshot"

xdotool windowunmap --sync "$win"
sleep 0.5
xdotool windowmap --sync "$win"
sleep 1
"$XTOOL" snap "$win" "$WORK/whole.png" || fail "no snapshot"
cmp -s "$WORK/after_changes.png" "$WORK/whole.png" ||
  fail "after small changes the window differs from a whole redraw: see $WORK/after_changes.png and $WORK/whole.png"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended"
echo "PASS"
