#!/bin/bash
# Away and back in the real window, with a window manager (openbox) moving
# the focus to another program's window and back. Dizu 9 is solved with a
# time away in the middle, and the time ranked in QV1.SAV tells whether the
# clock ran meanwhile:
# - pausing (the default): "Check" is held when the focus goes and let go in
#   the other window; the board is covered while away and after the return
#   until a click; that click marks nothing, "Check" is drawn raised again,
#   and the time ranked leaves out the time away;
# - --dos-clock: the board stays in sight and the time away is counted.
# The two run as two tests side by side; both keep real time.
#
#   focus_away.sh QV XTOOL WORK pausing|dos-clock
QV=$1 XTOOL=$2 WORK=$3 PART=$4
. "$(dirname "$0")/window_lib.sh"
skip_without Xvfb xdotool openbox
rm -rf "$WORK" && mkdir -p "$WORK"
export ASAN_OPTIONS=detect_leaks=0
SEED=2027
AWAY_MS=6000

dizu9_targets "$SEED" "$WORK/targets"

start_xvfb 1280x1024x24
start_wm_and_other

# The Dizu 9 time ranked first in QV1.SAV, in seconds.
ranked_seconds() {
  local t
  t=$(od -An -tu2 -j42 -N2 "$WORK/QV1.SAV" | tr -d ' ')
  echo $((t / 100 * 60 + t % 100))
}

# Leaves the menu's "Dizu 9" clicked and the board shown; BOARD_AT its time.
open_dizu9() {
  rm -f "$WORK/QV1.SAV"
  start_game --seed "$SEED" "$@"
  win=$(find_window)
  xdotool windowmove "$win" 0 0
  resize_window "$win" 960 720
  xdotool windowactivate --sync "$win"
  wait_page 80 220 FFFF55 # the menu's best-times frame
  click_page 320 132
  wait_page 84 32 FFFFFF
  BOARD_AT=$(now_ms)
}

# Every target marked, "Check", a name typed; CHECK_AT is when "Check" went.
solve_and_rank() {
  local c r
  while read -r c r; do
    click_page $((95 + 30 * c)) $((41 + 22 * r))
    wait_page $((84 + 30 * c)) $((32 + 22 * r)) 55FFFF 10
  done <"$WORK/targets"
  CHECK_AT=$(now_ms)
  click_page 500 335
  wait_page 84 32 0000AA 10 # the name entry has the screen
  sleep 0.5
  xdotool type --delay 100 Away
  xdotool key Return
  wait_page 80 220 FFFF55 10
  [ -s "$WORK/QV1.SAV" ] || fail "no time was saved"
}

case "$PART" in
  pausing | dos-clock) ;;
  *) fail "usage: focus_away.sh QV XTOOL WORK pausing|dos-clock" ;;
esac

# ---- Pausing.
if [ "$PART" = pausing ]; then
  open_dizu9
  sleep 1.5
  # "Check" held: its top bevel turns dark blue (page rows 326 and 327).
  read -r px py <<<"$(at 480 327)"
  py=$((py - h / 700))
  read -r x y <<<"$(at 500 335)"
  xdotool mousemove --window "$win" "$x" "$y"
  sleep 0.2
  xdotool mousedown 1
  wait_for_pixel "$win" "$px" "$py" 000055 10
  AWAY_AT=$(now_ms)
  xdotool windowactivate --sync "$OTHER"
  xdotool mousemove 1100 850
  xdotool mouseup 1
  # The cover: blue where the board was, the white panel in the middle. The
  # check runs before it (its message shows 2.1 s), or, when the focus went
  # while the button was still sinking, once the player is back.
  wait_page 84 32 0000AA 15
  wait_page 320 175 FFFFFF 5
  "$XTOOL" snap "$win" "$WORK/covered.png" || fail "could not take the window's picture"
  while [ $(($(now_ms) - AWAY_AT)) -lt $AWAY_MS ]; do sleep 0.1; done
  xdotool windowactivate --sync "$win"
  BACK_AT=$(now_ms)
  sleep 1.5
  wait_page 84 32 0000AA 1 # still covered, back
  wait_page 320 175 FFFFFF 1
  # The first target's square: the click that ends the cover marks nothing.
  read -r c r <"$WORK/targets"
  click_page $((95 + 30 * c)) $((41 + 22 * r))
  wait_page 84 32 FFFFFF 10
  wait_for_pixel "$win" "$px" "$py" FFFFFF 5 # "Check" raised again
  wait_page 220 300 0000AA 5                 # no message (any more)
  wait_page $((84 + 30 * c)) $((32 + 22 * r)) FFFFFF 1
  "$XTOOL" snap "$win" "$WORK/back.png"
  solve_and_rank
  T=$(ranked_seconds)
  PLAY_MS=$((AWAY_AT - BOARD_AT + CHECK_AT - BACK_AT))
  ALL_MS=$((CHECK_AT - BOARD_AT))
  echo "pausing: ${T} s ranked for $((PLAY_MS / 1000)).$((PLAY_MS % 1000 / 100)) s of play (2 s of penalty more)" \
    "in $((ALL_MS / 1000)) s"
  # The first reading is 00:01 at once; one second more or less for the
  # pause; the failed check's 2 seconds.
  [ "$T" -le $(((PLAY_MS + 999) / 1000 + 1 + 1 + 2)) ] || fail "$T s ranked: the clock ran while the window was away"
  "$XTOOL" close "$win"
  wait_for_exit 5000 || fail "the game did not end when its window was closed"
fi

# ---- The DOS clock: nothing covers the board, and the time away counts.
if [ "$PART" = dos-clock ]; then
  open_dizu9 --dos-clock
  sleep 1.5
  AWAY_AT=$(now_ms)
  xdotool windowactivate --sync "$OTHER"
  sleep 1
  wait_page 84 32 FFFFFF 1 # the board stays in sight
  while [ $(($(now_ms) - AWAY_AT)) -lt $AWAY_MS ]; do sleep 0.1; done
  xdotool windowactivate --sync "$win"
  sleep 0.5
  solve_and_rank
  T=$(ranked_seconds)
  ALL_MS=$((CHECK_AT - BOARD_AT))
  echo "DOS clock: ${T} s ranked in $((ALL_MS / 1000)).$((ALL_MS % 1000 / 100)) s"
  [ "$T" -ge $((ALL_MS / 1000 - 2)) ] || fail "$T s ranked in $((ALL_MS / 1000)) s: the time away was not counted"
  "$XTOOL" close "$win"
  wait_for_exit 5000 || fail "the game did not end when its window was closed"
fi
echo "PASS"
