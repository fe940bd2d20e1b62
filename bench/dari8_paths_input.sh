#!/bin/bash
# dari8-paths over 20,000 random boards, at commit 5646cc7 (which read its
# input a character at a time through a synchronised stream) and now (in
# blocks): the time a board, and the same answers from both.
#
#   bench/dari8_paths_input.sh NOW [BASE] [BOARDS]
NOW=$1 BASE=${2:-} BOARDS=${3:-20000}
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$BOARDS" 'BEGIN { srand(1); for (b = 0; b < n; b++) { s = ""; for (i = 0; i < 187; i++) s = s int(1 + rand() * 8); print s } }' \
  >"$work/boards.txt"
per_board() {  # program output
  local t0 t1
  t0=$(date +%s%N)
  "$1" <"$work/boards.txt" >"$2" || return 1
  t1=$(date +%s%N)
  awk -v ns="$((t1 - t0))" -v n="$BOARDS" 'BEGIN { printf "%.2f", ns / n / 1000 }'
}
echo "dari8-paths over $BOARDS random boards (whole run, analysis included)"
now=$(per_board "$NOW" "$work/now.txt")
if [ -n "$BASE" ] && [ -x "$BASE" ]; then
  base=$(per_board "$BASE" "$work/base.txt")
  same=$(cmp -s "$work/now.txt" "$work/base.txt" && echo "the same answers" || echo "ANSWERS DIFFER")
  echo "  at 5646cc7 $base us a board, now $now us a board; $same"
else
  echo "  now $now us a board"
fi
