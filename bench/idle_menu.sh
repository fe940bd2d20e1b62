#!/bin/bash
# How much CPU the window build costs while the player looks at the opening
# menu or an instruction page, and while the blinking farewell stands. Prints figures; the goal on
# the menu is under 1% of one core.
#
#   bench/idle_menu.sh [path/to/quorvane] [seconds]
. "$(dirname "$0")/bench_lib.sh"

measure "opening menu, idle" "$SECONDS_IDLE"

# Sweep the pointer over the menu: every move is a frame to present.
t0=$(ticks)
for i in $(seq 1 100); do xdotool mousemove --window "$win" $((200 + i * 8)) $((300 + (i % 20) * 10)); done
echo "pointer sweep, 100 moves      $(awk -v t="$(($(ticks) - t0))" -v hz="$hz" 'BEGIN{printf "%.3f s CPU", t/hz}')"

# An instruction page waiting for its click: "Instructions" is page
# (455,333), at (910,914) in the window; two clicks close its two screens.
xdotool mousemove --window "$win" 910 914 click 1
sleep 1
measure "instruction page, idle" "$SECONDS_IDLE"
xdotool mousemove --window "$win" 640 400 click 1
sleep 0.5
xdotool click 1
sleep 0.5

# The farewell: click "Quit" (page (575,333) in the 1280 x 960 window).
xdotool mousemove --window "$win" 1151 914 click 1
sleep 1
still_running "the farewell"
measure "farewell (blinking text)" 3
