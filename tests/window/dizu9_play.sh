#!/bin/bash
# Dizu 9 in the real window: open it from the menu, mark two squares, a
# failed check with its message, give up, click the solution away, and the
# menu is back.
QV=$1 XTOOL=$2 WORK=$3
. "$(dirname "$0")/window_lib.sh"
# What is shown matters here, not how long: the game's pauses are shortened.
PAUSE_SCALE=0.3
open_game_window
win=$WIN
read -r w h <<<"$(window_size "$win")"

wait_page 80 220 FFFF55                 # the menu's best-times frame
click_page 320 132                      # "Dizu 9"
wait_page 84 32 FFFFFF                  # a fresh board: white squares
wait_page 144 252 FFFFFF
wait_page 80 30 000000                  # outlined in colour 1, black

# Two squares, clicked at their middles: their fill turns light cyan.
click_page 125 63
wait_page 114 54 55FFFF
click_page 275 151
wait_page 264 142 55FFFF

# "Check": the count and its words in a white box, gone after 2.1 s.
click_page 500 335
wait_page 220 300 FFFFFF 10
wait_page 220 300 0000AA 10

# "Quit": the solution and "CLICK TO CONTINUE" in its box, until a click.
click_page 590 335
wait_page 240 300 FFFFFF 10
sleep 1
wait_page 240 300 FFFFFF 1
click_page 320 200
wait_page 80 220 FFFF55                 # the menu again
wait_page 84 32 0000AA
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended"
echo "PASS"
