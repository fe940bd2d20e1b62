#!/bin/bash
# How fast the window shows a mouse button going down and coming up: the
# game's start-up and its "Dizu 9" button in the real window under Xvfb,
# pressed at random phases of the wall clock's second, once as on the
# opening menu and once with a puzzle's clock running; and the key "2"
# pressing the same button, timed from the key to the sunken bevel beside
# the click's press. Prints figures; the goal is a worst press-to-sunken
# under 80 ms (the press animation itself pauses 45 ms before it sinks), for
# a key the same as for a click.
#
#   bench/press_timing.sh path/to/button_probe path/to/x_window_tool [presses]
set -u
PROBE=$(realpath "$1")
XTOOL=$(realpath "$2")
PRESSES=${3:-24}
WORK=$(mktemp -d)
QV=$PROBE
. "$(dirname "$0")/../tests/window/window_lib.sh"
trap 'cleanup; rm -rf "$WORK"' EXIT
skip_without Xvfb xdotool
start_xvfb 1280x1024x24

summary() {
  # Columns: phase, press-to-sunken, held, release-to-raised; -1 is never.
  sort -n -k"$1" "$2" | awk -v col="$1" -v label="$3" '
    { v[NR] = $col; if ($col < 0) never++ }
    END {
      if (NR == 0) { printf "%-46s no presses timed\n", label; exit }
      med = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%-46s median %6.1f ms  worst %6.1f ms  (%d presses%s)\n", label, med, v[NR], NR,
             never ? ", " never " never within 3 s" : "" }'
}

for mode in menu clock; do
  open_button_probe "$mode"
  phases=$(for _ in $(seq 1 "$PRESSES"); do printf 'random '; done)
  # shellcheck disable=SC2086
  "$XTOOL" presses "$WIN" "$AT_X" "$AT_Y" "$PROBE_X" "$PROBE_Y" 000055 FFFFFF 300 $phases >"$WORK/$mode.txt" ||
    fail "timing failed"
  label="on the menu"; [ "$mode" = clock ] && label="in a puzzle (clock running)"
  summary 2 "$WORK/$mode.txt" "press to sunken, $label"
  summary 4 "$WORK/$mode.txt" "release to raised, $label"
  held=$(awk '$3 != 1' "$WORK/$mode.txt" | wc -l)
  [ "$held" = 0 ] || echo "  $held presses did not stay sunken while held"
  # The key: the pointer off the button, so that only the key presses it.
  xdotool mousemove --window "$WIN" 5 5
  # shellcheck disable=SC2086
  "$XTOOL" keys "$WIN" 2 "$PROBE_X" "$PROBE_Y" 000055 FFFFFF $phases >"$WORK/$mode-key.txt" || fail "key timing failed"
  summary 2 "$WORK/$mode-key.txt" "key to sunken, $label"
  "$XTOOL" close "$WIN"
  wait_for_exit 5000 || fail "the probe did not end when its window was closed"
done
