#!/bin/bash
# With no display at all the start-up failure path runs: the line on
# standard output, the reason on standard error, no wait for a key when
# standard input is not a terminal, and status 1.
QV=$1 WORK=$2
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$WORK" && mkdir -p "$WORK/runtime"
chmod 700 "$WORK/runtime"
export ASAN_OPTIONS=detect_leaks=0

cd "$WORK" || exit 1
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$WORK/runtime" \
  timeout 20 "$QV" </dev/null >stdout.txt 2>stderr.txt
status=$?
[ "$status" != 124 ] || fail "the program waited (killed after 20 s)"
[ "$status" = 1 ] || fail "exit status $status, wanted 1"
head -n1 stdout.txt | grep -q '^Graphics problem\.\.\.' || fail "standard output: $(cat stdout.txt)"
[ -s stderr.txt ] || fail "no reason on standard error"
grep -q "quorvane: " stderr.txt || fail "standard error: $(cat stderr.txt)"
echo "PASS: $(head -n1 stdout.txt) / $(head -n1 stderr.txt)"
