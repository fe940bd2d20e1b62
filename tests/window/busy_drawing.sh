#!/bin/bash
# While the program draws for a long time without reading input, the window
# still shows what is drawn, and closing it still ends the program at once.
QV=$1 XTOOL=$2 WORK=$3
. "$(dirname "$0")/window_lib.sh"
open_game_window
win=$WIN
read -r w h <<<"$(window_size "$win")"

# The bar grows about 22 page pixels a second; its early part must show up
# well before the drawing is over.
read -r x y <<<"$(page_point "$w" "$h" 110 175)"
wait_for_pixel "$win" "$x" "$y" FFFF55 10
read -r x y <<<"$(page_point "$w" "$h" 530 175)"
[ "$(pixel "$win" "$x" "$y")" != FFFF55 ] || fail "the bar was already complete: the test drew too fast to tell"

"$XTOOL" close "$win" || fail "could not send the close request"
wait_for_exit 1000 || fail "still running 1 s after the window was closed"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after closing, wanted 0"
echo "PASS"
