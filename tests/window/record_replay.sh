#!/bin/bash
# A game played in the real window with --record, then its recording
# replayed headless: every snapshot and dump taken along the way (SIGUSR1
# marks them in the recording) and QV1.SAV come out the same, byte for
# byte, and --verify proves the ranked time from the recording and from the
# replay kept beside it, and refuses them with a click taken out or the
# time edited. --replay plays a short recording in the window to its end,
# and a key stops a long one; neither saves anything. Played with xdotool, a window manager (openbox) taking the
# focus away and back: Dizu 9 with its instruction page, a failed check, a
# pause while away, solved and named; Dari 8 given up; Vuzo 10 turned, away
# and back, given up.
QV=$1 XTOOL=$2 WORK=$3
. "$(dirname "$0")/window_lib.sh"
skip_without Xvfb xdotool openbox
rm -rf "$WORK" && mkdir -p "$WORK/window" "$WORK/replay"
export ASAN_OPTIONS=detect_leaks=0  # the X libraries' own leaks
SEED=2027

dizu9_targets "$SEED" "$WORK/targets"

start_xvfb 1280x1024x24
start_wm_and_other

REC=$WORK/window/game.txt
(cd "$WORK/window" && exec "$QV" --data-dir . --seed "$SEED" --record game.txt >"$WORK/stdout.txt" \
  2>"$WORK/stderr.txt" </dev/null) &
GAME_PID=$!
win=$(find_window)
xdotool windowmove "$win" 0 0
resize_window "$win" 960 720
xdotool windowactivate --sync "$win"

# A snapshot and a dump, taken by the game at its next read and marked in
# the recording.
SNAPS=0
mark() {
  SNAPS=$((SNAPS + 1))
  kill -USR1 "$GAME_PID"
  local i
  for i in $(seq 1 100); do
    [ -s "$REC.$SNAPS.json" ] && return 0
    sleep 0.05
  done
  fail "capture $SNAPS ($1) was not taken"
}
away() {
  xdotool windowactivate --sync "$OTHER"
  sleep 2.5
  xdotool windowactivate --sync "$win"
  sleep 0.5
}

wait_page 80 220 FFFF55 # the menu's best-times frame
mark menu

# ---- Dizu 9: its page, a failed check, away and back, solved, named.
click_page 320 132
wait_page 84 32 FFFFFF
click_page 410 335 # "Help": the page over the board in its brown frame, two screens
wait_page 121 61 AA5500
mark "the instruction page"
click_page 300 200
sleep 0.5
click_page 300 200
wait_page 121 61 FFFFFF # the board again
read -r c r <"$WORK/targets"
click_page $(square "$c" "$r")
marked "$c" "$r" 55FFFF
click_page $(square 0 0) # no target: the check fails
marked 0 0 55FFFF
click_page 500 335
wait_page 220 300 FFFFFF 10
mark "the failed check"
wait_page 220 300 0000AA 10
click_page $(square 0 0)
marked 0 0 FFFFFF
away
wait_page 320 175 FFFFFF 5 # the cover
mark "away and back"
click_page 320 175
wait_page 84 32 FFFFFF 10
tail -n +2 "$WORK/targets" | while read -r c r; do
  click_page $(square "$c" "$r")
  marked "$c" "$r" 55FFFF
done
click_page 500 335
wait_page 84 32 0000AA 10 # the name entry has the screen
sleep 0.3
xdotool type --delay 80 Win
mark "the name typed"
xdotool key Return
wait_page 80 220 FFFF55 10
mark "the menu with the time"

# ---- Dari 8: given up.
click_page 160 132
wait_page 90 45 FFFFFF 20
click_page 590 335
wait_page 240 300 FFFFFF 20
mark "Dari 8's path"
click_page 320 200
wait_page 80 220 FFFF55 10

# ---- Vuzo 10: two turns, away and back, given up.
click_page 480 132
wait_page 483 152 FF55FF 30
click_page 555 97
sleep 1
click_page 75 132
sleep 1
mark "two rings turned"
away
click_page 320 175
sleep 0.5
click_page 590 335
wait_page 320 310 FFFFFF 30
mark "Vuzo 10's solution"
click_page 320 330
wait_page 160 155 FFFF55 20

click_page 575 333 # the menu's "Quit", the farewell, a click
sleep 1
xdotool click --window "$win" 1
wait_for_exit 15000 || fail "the game did not end"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
tail -n1 "$REC" | grep -qx end || fail "the recording does not end with its end line"
grep -qx 'ranked dizu9 [0-9]*:[0-9][0-9] Win' "$REC" || fail "the recording claims no Dizu 9 time for Win"

# ---- The replay, headless, from the same (empty) data folder. Its
# captures are written where the recording names them: the window's are
# moved aside first.
mkdir -p "$WORK/window/taken"
mv "$REC".[0-9]* "$WORK/window/taken/"
sed 's|^\(snapshot\|dump\) .*/\(game\.txt\.[0-9]*\.[a-z]*\)$|\1 \2|' "$REC" >"$WORK/replay/game.txt"
(cd "$WORK/replay" && "$QV" --data-dir . --headless --script game.txt >stdout.txt 2>stderr.txt) ||
  fail "the replay failed: $(cat "$WORK/replay/stderr.txt")"
for n in $(seq 1 "$SNAPS"); do
  for kind in png json; do
    cmp -s "$WORK/window/taken/game.txt.$n.$kind" "$WORK/replay/game.txt.$n.$kind" || fail "capture $n ($kind) differs"
  done
done
cmp "$WORK/window/QV1.SAV" "$WORK/replay/QV1.SAV" || fail "QV1.SAV differs"
echo "$SNAPS captures and QV1.SAV alike; the recording is $(wc -c <"$REC") bytes"

# ---- --verify: the recording and the kept replay prove the time.
KEPT=$(ls "$WORK"/window/replays/dizu9-place1-*-Win-*.txt 2>/dev/null)
[ -n "$KEPT" ] || fail "no replay was kept beside the time"
"$QV" --verify "$REC" "$KEPT" >"$WORK/verify.txt" || fail "not verified: $(cat "$WORK/verify.txt")"
[ "$(grep -c ': verified$' "$WORK/verify.txt")" = 2 ] || fail "$(cat "$WORK/verify.txt")"
# One click fewer: the last target's press and its release gone (the
# presses after it are "Check"'s).
last=$(grep -n '^down$' "$KEPT" | tail -n 2 | head -n 1 | cut -d: -f1)
awk -v n="$last" 'NR == n { gone = 1; next } gone && /^up$/ { gone = 0; next } 1' "$KEPT" >"$WORK/less.txt"
# The time claimed one second better.
awk '/^ranked dizu9/ { split($3, t, ":"); s = t[1] * 60 + t[2] - 1; $3 = int(s / 60) ":" sprintf("%02d", s % 60) } 1' \
  "$KEPT" >"$WORK/edited.txt"
if "$QV" --verify "$WORK/less.txt" "$WORK/edited.txt" >"$WORK/refused.txt"; then fail "a changed replay verified"; fi
[ "$(grep -c ': not verified: ' "$WORK/refused.txt")" = 2 ] || fail "$(cat "$WORK/refused.txt")"

# ---- --replay: a short recording (the instructions opened and closed, the
# game quit) plays in the window to its end; a key stops the long one.
# Nothing is saved in the data folder either way.
mkdir -p "$WORK/watch" "$WORK/short"
printf 'wait 300\nclick 455 333\nwait 600\nclick 300 200\nwait 600\nclick 300 200\nwait 600\nclick 575 333\nwait 1000\nkey Enter\nwait 300\n' \
  >"$WORK/short/script.txt"
(cd "$WORK/short" && "$QV" --data-dir . --headless --script script.txt --record short.txt >/dev/null 2>&1) ||
  fail "the short recording was not made"
watch() {
  (cd "$WORK/watch" && exec "$QV" --data-dir . --replay "$1" >"$WORK/watch.out" 2>&1 </dev/null) &
  GAME_PID=$!
  win=$(find_window)
}
watch "$WORK/short/short.txt"
wait_for_exit 30000 || fail "the short replay did not end by itself"
[ "$EXIT_STATUS" = 0 ] || fail "the short replay ended with $EXIT_STATUS"
watch "$REC"
read -r w h <<<"$(window_size "$win")"
wait_page 80 220 FFFF55 30 # the replay's menu
xdotool key --window "$win" x
wait_for_exit 10000 || fail "a key did not stop the replay"
[ "$EXIT_STATUS" = 0 ] || fail "the stopped replay ended with $EXIT_STATUS"
[ -z "$(ls -A "$WORK/watch")" ] || fail "a replay saved something: $(ls -A "$WORK/watch")"
echo "PASS"
