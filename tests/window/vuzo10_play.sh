#!/bin/bash
# Vuzo 10 in the real window: open it from the menu, turn two rings, press
# "Check" (a wrong dial: the message comes and goes), "Quit" (the rings turn
# to a solution and the prompt waits), click to continue, and the menu is
# back.
QV=$1 XTOOL=$2 WORK=$3
. "$(dirname "$0")/window_lib.sh"
# What is shown matters here, not how long: the game's pauses are shortened.
PAUSE_SCALE=0.3
skip_without Xvfb xdotool
rm -rf "$WORK" && mkdir -p "$WORK"
export ASAN_OPTIONS=detect_leaks=0  # the X libraries' own leaks
start_xvfb 1280x1024x24
start_game --seed 7
win=$(find_window)
wait_for_pixel "$win" 640 600 0000AA
read -r w h <<<"$(window_size "$win")"
# The whole window as a PNG, for a person to look at.
snap() { "$XTOOL" snap "$win" "$WORK/$1.png" || fail "no screenshot"; }

click_page 480 132   # "Vuzo 10"
read -r rx ry <<<"$(at 483 152)"
wait_for_pixel "$win" "$rx" "$ry" FF55FF 30   # the lower-right rim
sleep 0.5
snap before
ring1_before=$(page_region 285 125 355 175)
ring4_before=$(page_region 420 200 470 240)

DIAL=(160 25 480 275)  # the dial's page rectangle
dial=$(page_region "${DIAL[@]}")
click_page 555 97    # ring 1 clockwise
wait_page_change "${DIAL[@]}" "$dial"
dial=$(page_region "${DIAL[@]}")
click_page 75 132    # ring 2 anticlockwise
wait_page_change "${DIAL[@]}" "$dial"
snap after
[ "$(page_region 285 125 355 175)" != "$ring1_before" ] || fail "ring 1 did not turn (see before.png, after.png)"
[ "$(page_region 420 200 470 240)" = "$ring4_before" ] || fail "ring 4 changed though it was not turned (see before.png, after.png)"

click_page 500 335   # "Check": the message's white frame, then gone
read -r fx fy <<<"$(at 320 318)"
wait_for_pixel "$win" "$fx" "$fy" FFFFFF 10
wait_for_pixel "$win" "$fx" "$fy" 0000AA 10

click_page 590 335   # "Quit": at most 20 turns, then the prompt
read -r px py <<<"$(at 320 310)"
wait_for_pixel "$win" "$px" "$py" FFFFFF 30
sleep 0.3
click_page 320 330

# The menu's best-times board, yellow, where the dial had its blue inside.
read -r mx my <<<"$(at 160 155)"
wait_for_pixel "$win" "$mx" "$my" FFFF55 20
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended"
echo "PASS"
