#!/bin/bash
# The window opens, shows the game, and closing it ends the program at once
# with status 0 and without the farewell.
QV=$1 XTOOL=$2 WORK=$3
. "$(dirname "$0")/window_lib.sh"
open_game_window
win=$WIN

# 1280 x 1024 fits 2 x (640 x 480) and no more.
[ "$(window_size "$win")" = "1280 960" ] || fail "first window size $(window_size "$win"), wanted 1280 960"
# The opening menu's blue background, drawn up to the window's edges.
wait_for_pixel "$win" 640 600 0000AA
wait_for_pixel "$win" 2 500 0000AA

"$XTOOL" close "$win" || fail "could not send the close request"
wait_for_exit 1000 || fail "still running 1 s after the window was closed"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after closing, wanted 0"
if grep -q "Thanks for playing" "$WORK/stdout.txt"; then fail "closing showed the farewell"; fi
echo "PASS"
