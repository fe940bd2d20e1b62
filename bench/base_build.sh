#!/bin/bash
# Builds the game as it stood at commit 5646cc7, before the window module and
# Dari 8's column sweep, in build/bench-base, so that make bench can show
# today's figures beside it. Prints nothing but a note when it cannot.
#
#   bench/base_build.sh [JOBS]
JOBS=${1:-2}
BASE=5646cc7
OUT=build/bench-base
set -u
if [ "$(cat "$OUT/commit" 2>/dev/null)" = "$BASE" ] && [ -x "$OUT/build/quorvane" ]; then exit 0; fi
git cat-file -e "$BASE^{commit}" 2>/dev/null || { echo "(commit $BASE is not in this checkout: no figures beside it)"; exit 0; }
rm -rf "$OUT" && mkdir -p "$OUT/src"
git archive "$BASE" | tar -x -C "$OUT/src" || exit 1
cmake -S "$OUT/src" -B "$OUT/build" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF >/dev/null || exit 1
cmake --build "$OUT/build" -j "$JOBS" --target quorvane dari8-paths >/dev/null || exit 1
echo "$BASE" >"$OUT/commit"
