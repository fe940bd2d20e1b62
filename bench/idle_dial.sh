#!/bin/bash
# How much CPU the window build costs while a Vuzo 10 dial waits for a
# click (its clock running), and while "CLICK TO CONTINUE" waits after
# giving up. Prints figures; the goal for a waiting dial is under 1% of one
# core.
#
#   bench/idle_dial.sh [path/to/quorvane] [seconds]
. "$(dirname "$0")/bench_lib.sh"

click_page 480 132  # "Vuzo 10"
sleep 1
# The pointer rests over the dial, away from the clock, as a thinking player's would.
xdotool mousemove --window "$win" 640 411
sleep 1
still_running "the dial"
measure "Vuzo 10 dial, waiting" "$SECONDS_IDLE"

# Give up: at most twenty animated turns (about six seconds), then the prompt.
click_page 590 335
sleep 8
still_running "the prompt"
measure "Vuzo 10 give-up, waiting" 3
click_page 320 200
