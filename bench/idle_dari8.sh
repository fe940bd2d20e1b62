#!/bin/bash
# How much CPU the window build costs while a Dari 8 board waits for a click
# (its clock running), while hexes are being selected, and while the
# cheapest path waits to be clicked away. Prints figures; the goal for a
# waiting board is under 1% of one core, as on the menu.
#
#   bench/idle_dari8.sh [path/to/quorvane] [seconds]
. "$(dirname "$0")/bench_lib.sh"

click_page 160 132  # "Dari 8"
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || { echo "the game ended before the board could be measured"; exit 1; }
measure "Dari 8 board, idle" "$SECONDS_IDLE"

# Forty clicks on hexes' label points, each a toggle and a redrawn hex.
t0=$(ticks)
w0=$(date +%s.%N)
for i in $(seq 0 39); do
  c=$((i % 17)) r=$((i % 11))
  click_page $((104 + 27 * c)) $(((c % 2 ? 36 : 46) + 20 * r))
  sleep 0.05
done
echo "selecting, 40 clicks          $(awk -v t="$(($(ticks) - t0))" -v hz="$hz" -v w0="$w0" -v w1="$(date +%s.%N)" \
  'BEGIN{printf "%6.2f s wall  %6.3f s CPU", w1 - w0, t/hz}')"

click_page 590 335  # "Quit": the cheapest path waits for a click
sleep 1
measure "Dari 8 reveal, waiting" 3
click_page 320 200
