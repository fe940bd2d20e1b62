#!/bin/bash
# Recordings and replays, in figures: a Dizu 9 board in the real window
# under Xvfb, played by xdotool as a player would (the pointer moved in
# small steps at 60 Hz about half the time, a click every second), once as
# it is and once with --record for REPLAY_MINUTES (5); the CPU it costs per
# second of play either way (the goal: recording no more than 10% above),
# the bytes the recording takes per minute of play (the goal: under 20 KB),
# and the headless replay of the whole recording, wall time (the goal:
# under 1 s). Then scripts of 4, 8 and 16 MiB (the largest a run takes) of
# pointer moves run headless: peak memory (the goal: under 30 MiB) and
# time, beside the game at TODAY_COMMIT, which read the whole script first.
#
#   bench/replay_figures.sh path/to/quorvane [path/to/today's/quorvane] [minutes]
set -u
QV=$(realpath "$1")
TODAY=${2:+$(realpath "$2")}
MINUTES=${3:-${REPLAY_MINUTES:-5}}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 1; }
WORK=$(mktemp -d)
XVFB_PID="" GAME_PID=""
trap 'kill $GAME_PID $XVFB_PID 2>/dev/null; wait 2>/dev/null; rm -rf "$WORK"' EXIT
. "$(dirname "$0")/../tests/window/xvfb_lib.sh"
start_xvfb 1280x1024x24
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat" 2>/dev/null || echo 0; }

# Play on the board as a player goes about it: a square every two seconds,
# half a second of the pointer moving there in 8-pixel steps at 60 Hz, the
# click, and a second and a half looking (MOTION=busy: a square every
# second, the pointer moving half of it).
step_to_a_square() {
  local i x y
  for i in $(seq 0 29); do
    x=$((200 + (i * 16 + RANDOM % 8) % 900)); y=$((100 + (i * 11 + RANDOM % 8) % 600))
    xdotool mousemove --window "$win" "$x" "$y"
    sleep 0.016
  done
  xdotool click --window "$win" 1
}
play_a_second() {
  if [ "${MOTION:-steady}" = busy ]; then
    step_to_a_square
    sleep 0.5
  elif [ $((${PLAYED_SECONDS:=0} % 2)) = 0 ]; then
    step_to_a_square
    sleep 0.5
  else
    sleep 1
  fi
  PLAYED_SECONDS=$((PLAYED_SECONDS + 1))
}

# Plays `seconds` on a Dizu 9 board; CPU_PER_SECOND is left as the game's
# CPU milliseconds per second of play.
session() {  # seconds [options...]
  local secs=$1 t0 w0 i
  shift
  rm -rf "$WORK/play" && mkdir -p "$WORK/play"
  (cd "$WORK/play" && exec "$QV" --data-dir . --seed 2027 "$@" >/dev/null 2>&1 </dev/null) &
  GAME_PID=$!
  win=$(timeout 60 xdotool search --sync --name '^Quorvane$' | head -n1)
  [ -n "$win" ] || { echo "no window"; exit 1; }
  sleep 4
  xdotool mousemove --window "$win" 641 $((265 * 96 / 70)) click 1  # "Dizu 9"
  sleep 1
  t0=$(ticks)
  w0=$(date +%s.%N)
  for i in $(seq 1 "$secs"); do play_a_second; done
  CPU_PER_SECOND=$(awk -v t="$(($(ticks) - t0))" -v hz="$hz" -v w0="$w0" -v w1="$(date +%s.%N)" \
    'BEGIN { printf "%.2f", 1000 * t / hz / (w1 - w0) }')
  PLAYED=$(awk -v w0="$w0" -v w1="$(date +%s.%N)" 'BEGIN { printf "%.1f", w1 - w0 }')
  kill "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
}

echo "Recording in the window: a Dizu 9 board played by xdotool"
session 60
off=$CPU_PER_SECOND
printf '  %-52s %7s ms CPU per second of play\n' "recording off (1 minute)" "$off"
session $((MINUTES * 60)) --record "$WORK/game.txt"
on=$CPU_PER_SECOND
bytes=$(wc -c <"$WORK/game.txt")
printf '  %-52s %7s ms CPU per second of play (%s)\n' "recording on ($MINUTES minutes)" "$on" \
  "$(awk -v a="$on" -v b="$off" 'BEGIN { printf "%+.1f%%", 100 * (a - b) / b }')"
printf '  %-52s %7.1f KB per minute of play (goal: under 20 KB)\n' "the recording, a square every 2 s, $bytes bytes" \
  "$(awk -v b="$bytes" -v s="$PLAYED" 'BEGIN { print b / 1024 / (s / 60) }')"
MOTION=busy session 60 --record "$WORK/busy.txt"
bytes=$(wc -c <"$WORK/busy.txt")
printf '  %-52s %7.1f KB per minute of play\n' "the pointer moving half the time, $bytes bytes" \
  "$(awk -v b="$bytes" -v s="$PLAYED" 'BEGIN { print b / 1024 / (s / 60) }')"

# The whole recording replayed headless, the best of three.
best=""
for _ in 1 2 3; do
  rm -rf "$WORK/replay" && mkdir -p "$WORK/replay"
  s=$(date +%s.%N)
  (cd "$WORK/replay" && "$QV" --data-dir . --headless --script "$WORK/game.txt" >/dev/null 2>&1)
  t=$(awk -v s="$s" -v e="$(date +%s.%N)" 'BEGIN { printf "%.3f", e - s }')
  best=$(awk -v a="${best:-$t}" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
done
printf '  %-52s %7.3f s wall (goal: under 1 s)\n' "replay of the $MINUTES-minute recording, headless" "$best"

# Scripts of pointer moves, up to the largest a run takes, and of clicks:
# the peak memory and the time, which the runner reads a line at a time.
echo "Long scripts headless (peak memory and time)"
long_script() {  # kind mib
  awk -v kind="$1" -v limit=$(($2 * 1024 * 1024 - 64)) 'BEGIN {
    for (n = 0; n < limit; n += length(line) + 1) {
      if (kind == "moves") line = sprintf("move %d %d", (n * 7) % 640, (n * 3) % 350)
      else line = sprintf("click %d %d 0", 10 + (n * 7) % 100, 10 + (n * 3) % 50)
      print line
    } }' >"$WORK/$1-$2.txt"
  for build in "$QV" ${TODAY:+"$TODAY"}; do
    label=$([ "$build" = "$QV" ] && echo "now" || echo "TODAY_COMMIT")
    rm -rf "$WORK/long" && mkdir -p "$WORK/long"
    # TODAY_COMMIT's game kept its file in the current folder, and knew no --data-dir.
    here=$([ "$build" = "$QV" ] && echo "--data-dir .")
    # shellcheck disable=SC2086
    out=$( (cd "$WORK/long" && /usr/bin/time -f '%M %e' "$build" $here --headless --seed 1 \
      --script "$WORK/$1-$2.txt" 2>&1 >/dev/null) | tail -n1)
    printf '  %-52s %7.1f MiB peak  %6.2f s\n' "$2 MiB of $1, $label" "$(echo "$out" | awk '{ print $1 / 1024 }')" \
      "$(echo "$out" | awk '{ print $2 }')"
  done
}
for mib in 4 8 16; do long_script moves "$mib"; done
long_script clicks 16
