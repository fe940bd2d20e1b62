# Builds the page as commit BASE (default main) has it, for the page's
# figures side by side with today's: prints the folder its page is in.
#   bash bench/web_before.sh [BASE]
set -eu
base=${1:-main}
src=build/bench-web-before/src
rev=$(git rev-parse --verify -q "$base^{commit}") || { echo "no commit $base" >&2; exit 1; }
if [ "$(cat build/bench-web-before/rev 2>/dev/null)" != "$rev" ]; then
  rm -rf build/bench-web-before
  mkdir -p "$src"
  git archive "$rev" | tar -x -C "$src"
  emcmake cmake -S "$src" -B build/bench-web-before/build -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF \
    -DQV_WEB_SITE="$PWD/build/bench-web-before/build/site" >/dev/null
  cmake --build build/bench-web-before/build -j "${JOBS:-4}" --target quorvane_web >/dev/null
  echo "$rev" > build/bench-web-before/rev
fi
# A page of one file sits in the build folder; a site in its own.
if [ -f build/bench-web-before/build/site/quorvane.html ]; then echo build/bench-web-before/build/site
else echo build/bench-web-before/build; fi
