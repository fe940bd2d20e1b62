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
still_running "the board"
measure "Dari 8 board, idle" "$SECONDS_IDLE"

# Forty clicks on hexes' label points, each a toggle and a redrawn hex.
select_hexes() {
  for i in $(seq 0 39); do
    c=$((i % 17)) r=$((i % 11))
    click_page $((104 + 27 * c)) $(((c % 2 ? 36 : 46) + 20 * r))
    sleep 0.05
  done
}
timed "selecting, 40 clicks" select_hexes

quit_and_measure "Dari 8 reveal, waiting"  # the cheapest path waits for a click
