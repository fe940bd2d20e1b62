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
still_running "the board"
measure "Dizu 9 board, idle" "$SECONDS_IDLE"

# Forty clicks on squares, each a toggle and a redrawn square.
mark_squares() {
  for i in $(seq 0 39); do click_page $((95 + 30 * (i % 16))) $((41 + 22 * (i % 11))); sleep 0.05; done
}
timed "marking, 40 clicks" mark_squares

quit_and_measure "Dizu 9 solution, waiting"
