#!/bin/bash
# One headless script and seed, run by the native program and by the wasm
# build under node: the same exit status, standard output, dumps byte for
# byte, best-times file, and snapshots with the same palette and pixels
# (the wasm build writes its PNG bytes without libpng). On a mismatch both
# runs are kept in $KEEP for a look.
#
#   same_game.sh NATIVE NODE_JS PNG_PIXELS_SAME MAKE_SPLASH SCRIPT SEED KEEP [FILE...]
# Each FILE named after KEEP must have been written (so a script that stops
# reaching a screen is noticed).
set -u
native=$1 node_js=$2 same_png=$3 make_splash=$4 script=$5 seed=$6 keep=$7
shift 7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for side in native wasm; do
  mkdir -p "$work/$side"
  "$make_splash" "$work/$side/TARVELIN.PCX" >/dev/null || exit 1
done
(cd "$work/native" && "$native" --data-dir . --headless --script "$script" --seed "$seed" >stdout.txt 2>stderr.txt; echo $? >status.txt)
(cd "$work/wasm" && node "$node_js" --headless --script "$script" --seed "$seed" >stdout.txt 2>stderr.txt; echo $? >status.txt)

fail=0
differ() {
  echo "DIFFERS: $1"
  fail=1
}
native_files=$(cd "$work/native" && ls | sort)
wasm_files=$(cd "$work/wasm" && ls | sort)
[ "$native_files" = "$wasm_files" ] || differ "the files written: native [$native_files] wasm [$wasm_files]"
captures=$(grep -cE '^(snapshot|dump) ' "$script")
made=$(cd "$work/native" && ls *.png *.json 2>/dev/null | wc -l)
[ "$made" -eq "$captures" ] || differ "the native run made $made of the script's $captures captures"

for f in "$@"; do
  [ -f "$work/native/$f" ] || differ "the native run wrote no $f"
done

for f in $wasm_files; do
  # Files made with no permissions could not be read back by the game.
  mode=$(stat -c %a "$work/wasm/$f")
  [ $(( 0$mode & 0600 )) -eq $(( 0600 )) ] || differ "$f: the wasm run made it with mode $mode"
done

for f in $native_files; do
  [ -f "$work/wasm/$f" ] || continue
  case $f in
    *.png) out=$("$same_png" "$work/native/$f" "$work/wasm/$f") || differ "$f: $out" ;;
    TARVELIN.PCX) ;;
    *) cmp -s "$work/native/$f" "$work/wasm/$f" || differ "$f" ;;
  esac
done

if [ $fail -ne 0 ]; then
  rm -rf "$keep"
  mkdir -p "$keep"
  cp -r "$work/native" "$work/wasm" "$keep/"
  echo "both runs kept in $keep"
  echo "--- native stderr:"; cat "$work/native/stderr.txt"
  echo "--- wasm stderr:"; cat "$work/wasm/stderr.txt"
  exit 1
fi
echo "same game: $(echo $native_files | wc -w) files alike (status $(cat "$work/native/status.txt"))"
