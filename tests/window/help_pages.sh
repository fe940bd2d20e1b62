#!/bin/bash
# The general instruction page in the real window: "Instructions" opens it,
# a press closes its first screen and, held on, does not close the second;
# a release alone closes nothing; a new click puts the menu back.
QV=$1 XTOOL=$2 WORK=$3
. "$(dirname "$0")/window_lib.sh"
# What is shown matters here, not how long: the game's pauses are shortened.
PAUSE_SCALE=0.3
open_game_window
win=$WIN
read -r w h <<<"$(window_size "$win")"

page_shows() {
  local x y
  read -r x y <<<"$(at "$1" "$2")"
  [ "$(pixel "$win" "$x" "$y")" = "$3" ]
}

wait_page 80 220 FFFF55                 # the menu's best-times frame
wait_page 125 100 0000AA                # where the page will stand
click_page 455 333                      # "Instructions"
wait_page 125 100 FFFFFF                # the white page
wait_page 160 78 000000                 # first screen: a letter of line 1

read -r x y <<<"$(at 300 200)"
xdotool mousemove --window "$win" "$x" "$y"
sleep 0.2
# One xdotool holds the button for 1.5 s, then lets go.
xdotool mousedown 1 sleep 1.5 mouseup 1 &
holder=$!
wait_page 160 78 FFFFFF                 # second screen: no letter there
sleep 0.8
page_shows 125 100 FFFFFF || fail "the held press closed the second screen too"
wait "$holder"
sleep 0.5
page_shows 125 100 FFFFFF || fail "the release closed the second screen"
xdotool click 1
wait_page 125 100 0000AA                # the menu as it was
wait_page 80 220 FFFF55

click_page 575 333                      # "Quit", then the farewell's click
sleep 1
xdotool click 1
wait_for_exit 10000 || fail "still running 10 s after the farewell was clicked away"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS, wanted 0"
echo "PASS"
