#!/bin/bash
# In a wide, letterboxed window a click on the menu's "Quit" reaches the
# game through the bars' offset: the farewell shows and the program ends
# with status 0.
QV=$1 XTOOL=$2 WORK=$3
. "$(dirname "$0")/window_lib.sh"
# What is shown matters here, not how long: the game's pauses are shortened.
PAUSE_SCALE=0.3
open_game_window
win=$WIN
wait_for_pixel "$win" 640 600 0000AA

# Make it wide: the page keeps 4:3 with black bars left and right.
resize_window "$win" 1000 500
wait_for_pixel "$win" 5 250 000000    # left bar
wait_for_pixel "$win" 995 250 000000  # right bar
read -r lx ly <<<"$(page_point "$w" "$h" 1 250)"
wait_for_pixel "$win" "$lx" "$ly" 0000AA  # the page's left edge

# The "Quit" button covers page pixels (520,323)-(630,343).
read -r qx qy <<<"$(page_point "$w" "$h" 575 333)"
xdotool mousemove --window "$win" "$qx" "$qy"
sleep 0.3
xdotool click --window "$win" 1

# The farewell is a text screen; below its frame the screen is black, where
# the menu had its grey button.
wait_for_pixel "$win" "$qx" "$qy" 000000 30
# A click ends the farewell's wait.
xdotool click --window "$win" 1
wait_for_exit 10000 || fail "still running 10 s after the farewell was clicked away"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS, wanted 0"
grep -q "Thanks for playing Quorvane I\." "$WORK/stdout.txt" || fail "no farewell on standard output"
echo "PASS"
