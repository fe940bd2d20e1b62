#!/bin/bash
# Builds the game as it stood at an earlier commit, beside this tree, for
# make bench to measure side by side: the commit's files are taken out of
# git (no worktree is registered) into DIR-src and built in DIR.
#
#   bench/build_today.sh COMMIT DIR [JOBS]
set -eu
commit=$1 dir=$2 jobs=${3:-2}
if ! git rev-parse --verify -q "$commit^{commit}" >/dev/null; then
  echo "commit $commit is not in this repository: no figures for it"
  exit 0
fi
stamp="$dir/commit"
if [ ! -x "$dir/quorvane" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$(git rev-parse "$commit")" ]; then
  rm -rf "$dir-src" && mkdir -p "$dir-src"
  git archive "$commit" | tar -x -C "$dir-src"
  cmake -S "$dir-src" -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  git rev-parse "$commit" >"$stamp"
fi
cmake --build "$dir" -j "$jobs" --target quorvane dari8-paths button_probe x_window_tool >/dev/null
