#!/bin/bash
# Dari 8 in the real window: open it from the menu, select a few hexes, give
# up with "Quit", click the solution away, and the menu is back.
QV=$1 XTOOL=$2 WORK=$3
. "$(dirname "$0")/window_lib.sh"
# What is shown matters here, not how long: the game's pauses are shortened.
PAUSE_SCALE=0.3
open_game_window
win=$WIN
wait_for_pixel "$win" 640 600 0000AA
read -r w h <<<"$(window_size "$win")"

click_page 160 132                       # "Dari 8"
wait_page 90 45 FFFFFF                   # the top-left hex, white

# Three hexes by their label points; each turns light cyan inside.
for hex in "0 0" "4 7" "9 12"; do
  read -r r c <<<"$hex"
  lx=$((104 + 27 * c)); ly=$(((c % 2 ? 36 : 46) + 20 * r))
  click_page "$lx" "$ly"
  wait_page $((lx - 14)) $((ly - 1)) 55FFFF
done

click_page 590 335                       # "Quit"
wait_page 240 300 FFFFFF                 # the frame round "CLICK TO CONTINUE"
click_page 320 200
wait_page 80 220 FFFF55                  # the menu's best-times frame

click_page 575 333                       # the menu's "Quit", then the farewell
wait_page 575 333 000000 10              # black below its text, where "Quit" was
xdotool click --window "$win" 1
wait_for_exit 10000 || fail "still running 10 s after the farewell was clicked away"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS, wanted 0"
[ -e "$WORK/QV1.SAV" ] && fail "giving up wrote the best-times file"
echo "PASS"
