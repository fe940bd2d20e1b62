#!/bin/bash
# With no display the start-up failure path runs: "Graphics problem..." is
# the first and only line on standard output, the reason the only line on
# standard error (no library speaks first), no wait for a key when standard
# input is not a terminal, and status 1. Once with no display named at all,
# once with one named that is not there; neither with a runtime folder, as
# on a bare server.
QV=$1 WORK=$2
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$WORK" && mkdir -p "$WORK"
export ASAN_OPTIONS=detect_leaks=0
cd "$WORK" || exit 1

for display in "" ":64999"; do
  if [ -n "$display" ]; then set_display=(DISPLAY="$display"); else set_display=(-u DISPLAY); fi
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR "${set_display[@]}" \
    timeout 20 "$QV" </dev/null >stdout.txt 2>stderr.txt
  status=$?
  case_name="DISPLAY='$display'"
  [ "$status" != 124 ] || fail "$case_name: the program waited (killed after 20 s)"
  [ "$status" = 1 ] || fail "$case_name: exit status $status, wanted 1"
  [ "$(cat stdout.txt)" = "Graphics problem..." ] || fail "$case_name: standard output: $(cat stdout.txt)"
  [ "$(wc -l <stderr.txt)" = 1 ] || fail "$case_name: standard error is not one line: $(cat stderr.txt)"
  grep -q "^quorvane: .*--headless" stderr.txt || fail "$case_name: standard error: $(cat stderr.txt)"
  echo "$case_name: $(cat stdout.txt) / $(cat stderr.txt)"
done
echo "PASS"
