# Builds the page as commit BASE (default main) has it, for the page's
# figures side by side with today's, in FOLDER (build/bench-web-before
# unless told): prints the folder its page is in.
#   bash bench/web_before.sh [BASE] [FOLDER]
set -eu
base=${1:-main}
out=${2:-build/bench-web-before}
src=$out/src
rev=$(git rev-parse --verify -q "$base^{commit}") || { echo "no commit $base" >&2; exit 1; }
if [ "$(cat "$out/rev" 2>/dev/null)" != "$rev" ]; then
  rm -rf "$out"
  mkdir -p "$src"
  git archive "$rev" | tar -x -C "$src"
  emcmake cmake -S "$src" -B "$out/build" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF \
    -DQV_WEB_SITE="$PWD/$out/build/site" >/dev/null
  cmake --build "$out/build" -j "${JOBS:-4}" --target quorvane_web >/dev/null
  echo "$rev" > "$out/rev"
fi
# A page of one file sits in the build folder; a site in its own.
if [ -f "$out/build/site/quorvane.html" ]; then echo "$out/build/site"
else echo "$out/build"; fi
