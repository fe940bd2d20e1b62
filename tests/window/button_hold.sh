#!/bin/bash
# A held mouse button shows at once: pressed at several phases of the wall
# clock's second, the button sinks well within half a second, stays sunken
# for as long as it is held, and rises again soon after the release. Once
# with a puzzle's clock running, once as on the opening menu (as two tests,
# side by side). Real time throughout: how soon is what it checks.
#
#   button_hold.sh PROBE XTOOL WORK [clock|menu]...
QV=$1 XTOOL=$2 WORK=$3
MODES=("${@:4}")
[ ${#MODES[@]} -gt 0 ] || MODES=(clock menu)
. "$(dirname "$0")/window_lib.sh"
skip_without Xvfb xdotool
rm -rf "$WORK" && mkdir -p "$WORK"
export ASAN_OPTIONS=detect_leaks=0
start_xvfb 1280x1024x24

LIMIT_MS=500   # generous for a slow machine; a sleep until the next second breaks it
for mode in "${MODES[@]}"; do
  open_button_probe "$mode"
  if [ "$mode" = clock ]; then phases="0 170 340 510 680 850"; else phases="90 590"; fi
  # shellcheck disable=SC2086
  "$XTOOL" presses "$WIN" "$AT_X" "$AT_Y" "$PROBE_X" "$PROBE_Y" 000055 FFFFFF 700 $phases >"$WORK/$mode.txt" ||
    fail "the press timing tool failed"
  while read -r phase down held up; do
    echo "$mode: pressed at .$phase s: sunken after $down ms, held $held, raised $up ms after the release"
    awk -v d="$down" -v u="$up" -v l="$LIMIT_MS" 'BEGIN { exit !(d >= 0 && d < l && u >= 0 && u < l) }' ||
      fail "$mode: pressed at .$phase s the button took $down ms to sink and $up ms to rise (limit $LIMIT_MS)"
    [ "$held" = 1 ] || fail "$mode: pressed at .$phase s the button did not stay sunken while held"
  done <"$WORK/$mode.txt"
  [ "$(wc -l <"$WORK/$mode.txt")" -gt 0 ] || fail "no presses were timed"
  "$XTOOL" close "$WIN"
  wait_for_exit 5000 || fail "the probe did not end when its window was closed"
done
echo "PASS"
