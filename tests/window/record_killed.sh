#!/bin/bash
# A recording outlives a game killed in the real window: Dizu 9 solved and
# named, the pointer moved on the menu, then the game killed. The recording
# on the disk holds the ranked time from the moment it is named, and the
# moves after it (written a second at a time), though no end line; its
# headless replay comes to the same QV1.SAV, and --verify calls it cut
# short.
QV=$1 XTOOL=$2 WORK=$3
. "$(dirname "$0")/window_lib.sh"
skip_without Xvfb xdotool
rm -rf "$WORK" && mkdir -p "$WORK/replay"
export ASAN_OPTIONS=detect_leaks=0 # the X libraries' own leaks
SEED=2027
dizu9_targets "$SEED" "$WORK/targets"

start_xvfb 1280x1024x24
start_game --seed "$SEED" --record game.txt
REC=$WORK/game.txt
win=$(find_window)
read -r w h <<<"$(window_size "$win")"

wait_page 80 220 FFFF55 # the menu's best-times frame
click_page 320 132
wait_page 84 32 FFFFFF
while read -r c r; do
  click_page $(square "$c" "$r")
  marked "$c" "$r" 55FFFF
done <"$WORK/targets"
click_page 500 335
wait_page 84 32 0000AA 10 # the name entry has the screen
sleep 0.3
xdotool type --delay 80 Kim
xdotool key Return
wait_page 80 220 FFFF55 10
# The ranked time is on the disk as soon as it is named.
grep -q '^ranked dizu9 [0-9]*:[0-9][0-9] Kim$' "$REC" || fail "the ranked time was not flushed when it was named"
# The pointer over the menu's buttons, then more than a second for the
# recording to reach the disk.
for x in 160 320 480; do
  read -r px py <<<"$(at "$x" 132)"
  xdotool mousemove --window "$win" "$px" "$py"
  sleep 0.2
done
sleep 2
kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""

ranked=$(grep -n '^ranked dizu9 [0-9]*:[0-9][0-9] Kim$' "$REC" | cut -d: -f1)
[ -n "$ranked" ] || fail "the killed game's recording holds no ranked time: $(tail -n 5 "$REC")"
tail -n +"$ranked" "$REC" | grep -q '^move ' || fail "the moves on the menu did not reach the disk"
if grep -qx end "$REC"; then fail "a killed game's recording has an end line"; fi
(cd "$WORK/replay" && "$QV" --data-dir . --headless --script "$REC" >stdout.txt 2>stderr.txt) ||
  fail "the killed game's recording did not replay: $(cat "$WORK/replay/stderr.txt")"
cmp "$WORK/QV1.SAV" "$WORK/replay/QV1.SAV" || fail "QV1.SAV differs"
if "$QV" --verify "$REC" >"$WORK/verify.txt"; then fail "a cut recording verified"; fi
grep -q ': not verified: the recording is cut short' "$WORK/verify.txt" || fail "$(cat "$WORK/verify.txt")"
echo "PASS"
