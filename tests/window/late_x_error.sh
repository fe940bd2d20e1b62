#!/bin/bash
# An error the X server reports about the game's window after the window
# has gone (late_x_error_probe.cpp) leaves the program's own status, 0, and
# says nothing: Xlib's default would end the program with status 1.
QV=$1 XTOOL=$2 WORK=$3
. "$(dirname "$0")/window_lib.sh"
skip_without Xvfb
rm -rf "$WORK" && mkdir -p "$WORK"
export ASAN_OPTIONS=detect_leaks=0  # the X libraries' own leaks
start_xvfb 1280x1024x24
"$QV" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt"
status=$?
[ "$status" = 3 ] && fail "the probe could not open or find its window"
[ "$status" = 0 ] || fail "status $status after the window had gone"
grep -q "X Error" "$WORK/stderr.txt" && fail "an X error was reported after the window had gone"
echo "PASS"
