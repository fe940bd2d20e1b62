#!/bin/bash
# The name entry in the real window, ended from outside half-way through the
# name: a hang-up ends the game as a close does (status 0), and the display
# going away (the X server ended) ends it with status 4; both keep the time
# with the name typed so far in QV1.SAV.
#
#   name_entry_ends.sh QV XTOOL WORK hangup|display
QV=$1 XTOOL=$2 WORK=$3 HOW=$4
. "$(dirname "$0")/window_lib.sh"
skip_without Xvfb xdotool
export ASAN_OPTIONS=detect_leaks=0  # the X libraries' own leaks
# What is shown matters here, not how long: the rings turn quickly.
PAUSE_SCALE=0.2
SEED=52
LEFT_X=(0 85 75 75 85) RING_Y=(0 97 132 167 202)  # each ring's anticlockwise button
DIAL=(160 25 480 275)                              # the dial's page rectangle

# The dial's scramble, from a headless run on the same seed.
rm -rf "$WORK" && mkdir -p "$WORK"
printf 'wait 300\nclick 480 132\nwait 400\ndump %s\n' "$WORK/dial.json" >"$WORK/dial.txt"
"$QV" --data-dir "$WORK" --headless --script "$WORK/dial.txt" --seed $SEED >/dev/null 2>&1 || fail "the headless run failed"
read -r -a OFFSETS <<<"$(grep -o '"offsets":\[[0-9,]*\]' "$WORK/dial.json" | tr -dc '0-9,' | tr ',' ' ')"
[ "${#OFFSETS[@]}" = 4 ] || fail "no offsets in the dump"

# Solves the dial in the window, each turn over before the next click, and
# types "Zed" into the name entry.
to_name_entry() {
  rm -rf "$WORK/game" && mkdir -p "$WORK/game"
  start_xvfb 1280x1024x24
  # shellcheck disable=SC2046
  (cd "$WORK/game" && exec "$QV" --data-dir . --seed $SEED $(pause_option) >"$WORK/stdout.txt" 2>"$WORK/stderr.txt" </dev/null) &
  GAME_PID=$!
  win=$(find_window)
  read -r w h <<<"$(window_size "$win")"
  wait_page 160 155 FFFF55   # the menu's board
  click_page 480 132         # "Vuzo 10"
  wait_page 483 152 FF55FF   # the lower-right rim
  local ring i x y dial
  for ring in 1 2 3 4; do
    read -r x y <<<"$(at "${LEFT_X[ring]}" "${RING_Y[ring]}")"
    xdotool mousemove --window "$win" "$x" "$y"
    sleep 0.1
    for ((i = 0; i < OFFSETS[ring - 1]; i++)); do
      dial=$(page_region "${DIAL[@]}")
      xdotool click --window "$win" 1
      wait_page_change "${DIAL[@]}" "$dial"
    done
  done
  click_page 500 335         # "Check": solved, the dial flashes, then the entry
  wait_page 265 105 FFFFFF 30  # the entry box's left edge
  wait_page 483 152 0000AA 5   # the dial is gone
  sleep 0.3
  local entry
  entry=$(page_region 265 95 400 115)
  xdotool type --window "$win" --delay 100 Zed
  wait_page_change 265 95 400 115 "$entry"
}

# QV1.SAV holds Zed at Vuzo 10's first place.
expect_saved() {
  local f="$WORK/game/QV1.SAV"
  [ -f "$f" ] || fail "$1: no QV1.SAV"
  [ "$(stat -c %s "$f")" = 428 ] || fail "$1: QV1.SAV is not 428 bytes"
  [ "$(dd if="$f" bs=1 skip=28 count=3 2>/dev/null)" = Zed ] || fail "$1: the name typed so far is not in QV1.SAV"
}

case "$HOW" in
  hangup)
    to_name_entry
    kill -HUP "$GAME_PID"
    wait_for_exit 5000 || fail "still running 5 s after the hang-up"
    [ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after a hang-up, wanted 0"
    expect_saved "hang-up"
    ;;
  display)
    to_name_entry
    kill "$XVFB_PID"
    wait_for_exit 5000 || fail "still running 5 s after the display went away"
    XVFB_PID=""
    [ "$EXIT_STATUS" = 4 ] || fail "exit status $EXIT_STATUS after the display went away, wanted 4"
    expect_saved "lost display"
    ;;
  *) fail "usage: name_entry_ends.sh QV XTOOL WORK hangup|display" ;;
esac
echo "PASS"
