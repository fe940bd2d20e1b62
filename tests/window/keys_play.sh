#!/bin/bash
# The whole game from the keyboard alone in the real window: each puzzle
# chosen on the menu by its key and won with key presses (xdotool key; the
# keys worked out from a headless run of the same seed, which deals the
# same boards in the same order), each time ranked under the name typed,
# and "Q" on the menu and a key ending the game. The pointer never moves.
# Dizu 9's "C" is held down long enough to repeat.
QV=$1 XTOOL=$2 WORK=$3 PLAYER=$4
. "$(dirname "$0")/window_lib.sh"
# What is shown matters here, not how long: the game's pauses are shortened
# (the farewell waits two seconds instead of five).
PAUSE_SCALE=0.4
SEED=31
skip_without Xvfb xdotool
rm -rf "$WORK" && mkdir -p "$WORK"

# The boards of the seed: each puzzle opened by its key and given up (Dari
# 8's reveal selects its cheapest path), the solution clicked away by a key.
cat >"$WORK/look.txt" <<END
wait 300
key 1
wait 600
key q
wait 600
dump $WORK/dari8.json
key x
wait 300
key 2
wait 500
dump $WORK/dizu9.json
key q
wait 300
key x
wait 300
key 3
wait 500
dump $WORK/vuzo10.json
END
(cd "$WORK" && "$QV" --headless --data-dir . --seed $SEED --script look.txt >/dev/null) || fail "the headless look failed"
rm -f "$WORK/QV1.SAV"
for p in dari8 dizu9 vuzo10; do
  "$PLAYER" $p "$WORK/$p.json" >"$WORK/$p.keys" || fail "no keys for $p"
done

export ASAN_OPTIONS=detect_leaks=0
start_xvfb 1280x1024x24
start_game --seed $SEED
win=$(find_window)
read -r w h <<<"$(window_size "$win")"
xdotool windowfocus --sync "$win" 2>/dev/null
wait_page 80 220 FFFF55                 # the menu's best-times frame

# play KEY BOARD_X BOARD_Y BOARD_COLOUR FRAME_X FRAME_Y FRAME_COLOUR NAME
# The puzzle's key, its board seen, the first key of the solution and the
# frame it shows, the rest of the keys, "C", the name entry, the name.
# With HOLD_CHECK=1, "C" is held down well past the keyboard's repeat
# delay: its repeats must not type into the name entry the check opens.
play() {
  xdotool key "$1"
  wait_page "$2" "$3" "$4"
  local keys
  mapfile -t keys <"$WORK/$9.keys"
  xdotool key "${keys[0]}"
  wait_page "$5" "$6" "$7" 10
  if [ "${HOLD_CHECK:-0}" = 1 ]; then
    xdotool key --delay 25 "${keys[@]:1}"
    xdotool keydown c
    sleep 1.5
    xdotool keyup c
  else
    xdotool key --delay 25 "${keys[@]:1}" c
  fi
  wait_page "$2" "$3" 0000AA 60         # the board gone,
  wait_page 265 105 FFFFFF 10           # the name entry's box there
  xdotool type --delay 50 "$8"
  xdotool key Return
  wait_page 80 220 FFFF55               # the menu again
}
# Dari 8's cursor on the left column's middle hex, light red on its outline;
# Dizu 9's on the top-left square's; Vuzo 10's ring frame round ring 1's
# left-hand button, light green.
play 1 95 145 FFFFFF 85 145 FF5555 Ann dari8
HOLD_CHECK=1 play 2 84 32 FFFFFF 80 30 FF5555 Bo dizu9
play 3 35 100 AAAAAA 27 82 55FF55 Cy vuzo10

# The three names on the board, as the file holds them.
cat >"$WORK/menu.txt" <<END
wait 300
dump $WORK/menu.json
END
# "Q" on the menu: the farewell, which waits up to its two seconds; a key
# ends it well before.
xdotool key q
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before the farewell"
xdotool key space
wait_for_exit 1000 || fail "the farewell did not end on a key"
[ "$EXIT_STATUS" = 0 ] || fail "status $EXIT_STATUS"
(cd "$WORK" && "$QV" --headless --data-dir . --script menu.txt >/dev/null) || fail "the headless menu failed"
for name in Ann Bo Cy; do
  grep -q "\"$name\"" "$WORK/menu.json" || fail "$name is not on the best-times board: $(cat "$WORK/menu.json")"
done
echo "PASS"
