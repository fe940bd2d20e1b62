#!/bin/bash
# How much CPU the window build costs while a Dizu 9 board waits for a
# click (its clock running), while squares are being marked, and while the
# solution waits to be clicked away. Prints figures; the goal for a waiting
# board is under 1% of one core.
#
#   bench/idle_dizu9.sh [path/to/quorvane] [seconds]
. "$(dirname "$0")/bench_lib.sh"

click_page 320 132  # "Dizu 9"
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || { echo "the game ended before the board could be measured"; exit 1; }
measure "Dizu 9 board, idle" "$SECONDS_IDLE"

# Forty clicks on squares, each a toggle and a redrawn square.
t0=$(ticks)
w0=$(date +%s.%N)
for i in $(seq 0 39); do click_page $((95 + 30 * (i % 16))) $((41 + 22 * (i % 11))); sleep 0.05; done
echo "marking, 40 clicks            $(awk -v t="$(($(ticks) - t0))" -v hz="$hz" -v w0="$w0" -v w1="$(date +%s.%N)" \
  'BEGIN{printf "%6.2f s wall  %6.3f s CPU", w1 - w0, t/hz}')"

click_page 590 335  # "Quit": the solution waits for a click
sleep 1
measure "Dizu 9 solution, waiting" 3
click_page 320 200
