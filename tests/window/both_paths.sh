#!/bin/bash
# The two ways to the screen show the same picture: the processor filling
# the window's frame buffer (SDL_FRAMEBUFFER_ACCELERATION=0) and OpenGL
# drawing on the window (=1). One Dari 8 board at a fixed seed, given up so
# nothing moves, in an odd-sized window, fullscreen and back, and in a
# window smaller than the page. Below the page's size both average on the
# processor, so they agree exactly; above it they may differ where the
# smoothing falls exactly between two steps of a channel, by one step. The
# count panel is left out between the paths: the bonus it shows is what
# was left when "Quit" was clicked, a second more or less.
# The processor's way makes no OpenGL at all: no library of it is loaded.
# The two paths run side by side, each in an X server of its own (the
# script runs itself once for each, PATH_NO 0 and 1), and their pictures
# are compared once both are done.
#
#   both_paths.sh QV XTOOL WORK COMPARE [PATH_NO]
QV=$1 XTOOL=$2 WORK=$3 COMPARE=$4 PATH_NO=${5:-}
. "$(dirname "$0")/window_lib.sh"
# What is shown matters here, not how long: the game's pauses are shortened.
PAUSE_SCALE=0.3
skip_without Xvfb xdotool
rm -rf "$WORK" && mkdir -p "$WORK"
export ASAN_OPTIONS=detect_leaks=0

same() {  # a b what [x y w h left out]
  local d
  d=$("$COMPARE" "$1" "$2" "${@:4}") || fail "cannot compare $1 and $2"
  [ "$d" = "differing 0 largest 0" ] || fail "$3: $d (see $1 and $2)"
}

if [ -z "$PATH_NO" ]; then
  bash "$0" "$QV" "$XTOOL" "$WORK/0" "$COMPARE" 0 &
  first=$!
  bash "$0" "$QV" "$XTOOL" "$WORK/1" "$COMPARE" 1
  second=$?
  wait "$first"
  first=$?
  [ "$first" = 0 ] && [ "$second" = 0 ] || fail "the frame buffer's way ended $first, OpenGL's $second"
  # The count panel, page (75, 285) to (210, 349), in a w x h window.
  panel() {
    local x0 y0 x1 y1
    read -r x0 y0 <<<"$(page_point "$1" "$2" 75 285)"
    read -r x1 y1 <<<"$(page_point "$1" "$2" 210 349)"
    echo "$x0 $y0 $((x1 - x0 + 2)) $((y1 - y0 + 2))"
  }
  # shellcheck disable=SC2046
  same "$WORK/0/small.png" "$WORK/1/small.png" "a small window on the two paths" $(panel 457 343)
  shots=odd
  [ -f "$WORK/0/full.png" ] && shots="odd full"
  for shot in $shots; do
    read -r w h <<<"$(file "$WORK/0/$shot.png" | grep -o '[0-9]* x [0-9]*' | tr -d 'x')"
    # shellcheck disable=SC2046
    read -r _ n _ largest <<<"$("$COMPARE" "$WORK/0/$shot.png" "$WORK/1/$shot.png" $(panel "$w" "$h"))"
    [ "$largest" -le 1 ] && [ $((n * 1000)) -le $((w * h)) ] ||
      fail "the $shot window differs between the paths: $n pixels, by up to $largest (see $WORK/0/$shot.png and" \
        "$WORK/1/$shot.png)"
  done
  echo "PASS"
  exit 0
fi

# One path, PATH_NO, in its own X server: its pictures in WORK.
start_xvfb 1280x1024x24
# Fullscreen needs a window manager to grant it.
if command -v openbox >/dev/null 2>&1; then
  openbox >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  sleep 0.5
else
  echo "openbox is not installed: fullscreen is left out"
fi

snap() { "$XTOOL" snap "$win" "$1" || fail "no snapshot $1"; }
# Snapshots a second apart until two agree: the window has settled.
settled() {  # out
  local i
  snap "$1"
  for i in $(seq 1 20); do
    sleep 0.5
    snap "$WORK/again.png"
    [ "$("$COMPARE" "$1" "$WORK/again.png")" = "differing 0 largest 0" ] && return 0
    cp "$WORK/again.png" "$1"
  done
  fail "the window kept changing ($1)"
}

path=$PATH_NO
# shellcheck disable=SC2046
(cd "$WORK" && SDL_FRAMEBUFFER_ACCELERATION=$path exec "$QV" --seed 77 $(pause_option) >"$WORK/stdout.txt" 2>"$WORK/stderr.txt" </dev/null) &
GAME_PID=$!
win=$(find_window)
wait_for_pixel "$win" 640 600 0000AA
gl=$(grep -c -E 'libGLX|libGL\.so|swrast|libLLVM' "/proc/$GAME_PID/maps")
if [ "$path" = 0 ]; then
  [ "$gl" = 0 ] || fail "the frame buffer's way loaded OpenGL ($gl mappings)"
else
  [ "$gl" -gt 0 ] || fail "SDL_FRAMEBUFFER_ACCELERATION=1 drew without OpenGL"
fi
read -r w h <<<"$(window_size "$win")"
click_page 160 132  # "Dari 8"
wait_page 90 45 FFFFFF 60
click_page 590 335  # "Quit": the best path, waiting for a click
wait_page 240 300 FFFFFF
xdotool mousemove --window "$win" 2 2  # the pointer to the page's corner
resize_window "$win" 1003 517
settled "$WORK/odd.png"
if [ -n "$WM_PID" ]; then
  xdotool key --window "$win" F11
  for _ in $(seq 1 50); do [ "$(window_size "$win")" = "1280 1024" ] && break; sleep 0.1; done
  [ "$(window_size "$win")" = "1280 1024" ] || fail "F11 did not make the window fullscreen"
  settled "$WORK/full.png"
  xdotool key --window "$win" F11
  for _ in $(seq 1 50); do [ "$(window_size "$win")" = "1003 517" ] && break; sleep 0.1; done
  [ "$(window_size "$win")" = "1003 517" ] || fail "F11 again did not bring the window's size back"
  settled "$WORK/back.png"
  same "$WORK/odd.png" "$WORK/back.png" "path $path: after fullscreen and back"
fi
resize_window "$win" 457 343
settled "$WORK/small.png"
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""
