#!/bin/bash
# Makes the release tarball OUT/quorvane-VERSION.tar.gz and its .sha256 from
# git: `git archive` of a commit, the files under quorvane-VERSION/ in git's
# own order, owned by root, modes 0644 and 0755, every mtime the commit's
# time, compressed by gzip -n (no name, no time). The same commit gives the
# same bytes on any machine with the same git and gzip.
#
#   tools/make_dist.sh OUT            the committed state (HEAD): a release
#   tools/make_dist.sh OUT --edits    HEAD with the tracked files' edits
#                                     (for make deb's own builds)
#
# VERSION is the one in CMakeLists.txt's project() at that commit. With
# --edits and uncommitted changes, the commit is made by `git stash create`
# (nothing is stashed or changed) with HEAD's date and a fixed name, so that
# the same edits on the same HEAD still give the same bytes.
set -euo pipefail
out=$(realpath -m "${1:?usage: tools/make_dist.sh OUT [--edits]}")
mode=${2:-}
src=$(cd "$(dirname "$0")/.." && pwd -P)
git=(git -C "$src")
if [ "$("${git[@]}" rev-parse --show-toplevel 2>/dev/null)" != "$src" ]; then
  echo "make dist: $src is not a git checkout; a release tarball is made from git" >&2
  exit 1
fi

commit=$("${git[@]}" rev-parse HEAD)
"${git[@]}" update-index -q --refresh >/dev/null || true  # a fresh copy's file times are no edits
if [ "$mode" = --edits ] && ! "${git[@]}" diff --quiet HEAD --; then
  when=$("${git[@]}" log -1 --format=%cI HEAD)
  edited=$(GIT_AUTHOR_NAME=quorvane GIT_AUTHOR_EMAIL=quorvane GIT_AUTHOR_DATE=$when \
    GIT_COMMITTER_NAME=quorvane GIT_COMMITTER_EMAIL=quorvane GIT_COMMITTER_DATE=$when "${git[@]}" stash create)
  [ -n "$edited" ] || { echo "make dist: git stash create made nothing of the edits" >&2; exit 1; }
  commit=$edited
elif [ -n "$mode" ] && [ "$mode" != --edits ]; then
  echo "usage: tools/make_dist.sh OUT [--edits]" >&2
  exit 2
elif ! "${git[@]}" diff --quiet HEAD --; then
  echo "make dist: the tarball holds the committed state; uncommitted edits are left out" >&2
fi

version=$("${git[@]}" show "$commit:CMakeLists.txt" | sed -nE 's/^project\(quorvane VERSION ([0-9.]+).*/\1/p')
[ -n "$version" ] || { echo "make dist: no version in CMakeLists.txt's project()" >&2; exit 1; }
name=quorvane-$version
mkdir -p "$out"
"${git[@]}" -c tar.umask=0022 archive --format=tar --prefix="$name/" "$commit" | gzip -n -9 >"$out/$name.tar.gz"
(cd "$out" && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
echo "$out/$name.tar.gz ($(cut -c1-16 "$out/$name.tar.gz.sha256")..., from ${commit:0:12})"
