#!/bin/bash
# Builds the Debian package offline from the working tree, as a distribution
# would from a release: the release tarball of the tracked files (edits in
# the working tree included, see make_dist.sh) becomes
# quorvane_VERSION.orig.tar.gz, unpacked, given debian/ and built with
# dpkg-buildpackage (source and binary) below OUT/deb, so the package's build never sees
# build/ or the top-level Makefile's targets. It runs as root or as an
# ordinary user alike. Leaves the .deb files in OUT and lintian's report
# beside them, then runs the package's autopkgtest when autopkgtest is
# installed and this is root (it installs the package on this machine, and
# takes it away again if it was not installed before).
#
#   tools/make_deb.sh OUT            the package, checked
#   tools/make_deb.sh OUT --source   only the source package, in OUT/deb
set -euo pipefail
out=$(realpath -m "${1:?usage: tools/make_deb.sh OUT [--source]}")
only_source=${2:-}
src=$(cd "$(dirname "$0")/.." && pwd -P)
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
upstream=${version%-*}
cmake_version=$(sed -nE 's/^project\(quorvane VERSION ([0-9.]+).*/\1/p' "$src/CMakeLists.txt")
if [ "$upstream" != "$cmake_version" ]; then
  echo "debian/changelog's $version is not a package of version $cmake_version (CMakeLists.txt)" >&2
  exit 1
fi
work="$out/deb"
tree="$work/quorvane-$upstream"

rm -rf "$work"
mkdir -p "$work"
if [ "$(git -C "$src" rev-parse --show-toplevel 2>/dev/null)" != "$src" ]; then
  echo "make deb: $src is not a git checkout: the package is built from git's tracked files" >&2
  exit 1
fi
bash "$src/tools/make_dist.sh" "$work" --edits
mv "$work/quorvane-$upstream.tar.gz" "$work/quorvane_$upstream.orig.tar.gz"
rm -f "$work/quorvane-$upstream.tar.gz.sha256"
tar -C "$work" -xzf "$work/quorvane_$upstream.orig.tar.gz"
# The release tarball leaves debian/ out; ours is added as the working tree
# has it (its tracked files).
git -C "$src" ls-files -z --cached debian | (cd "$src" && tar --null -T - --ignore-failed-read -cf - 2>/dev/null) |
  tar -C "$tree" -xf -
if [ "$only_source" = --source ]; then
  (cd "$work" && dpkg-source -b "quorvane-$upstream" >/dev/null)
  echo "$work/quorvane_$version.dsc"
  exit 0
fi

(cd "$tree" && dpkg-buildpackage -us -uc -j"${JOBS:-$(nproc 2>/dev/null || echo 2)}")
rm -f "$out"/quorvane*.deb
cp "$work"/quorvane*.deb "$out"/

debs=("$out"/quorvane_*.deb)
echo "Package: ${debs[0]}"
# Errors fail the build; warnings and notes are listed. The source package
# and the binaries are both checked.
changes=("$work"/quorvane_*.changes)
if ! lintian --fail-on error --info --pedantic "${changes[0]}" | tee "$out/lintian.txt"; then
  echo "lintian found errors (above)"
  exit 1
fi
echo "lintian: no errors ($(grep -c '^W:' "$out/lintian.txt" || true) warnings; $out/lintian.txt)"

if ! command -v autopkgtest >/dev/null; then
  echo "autopkgtest: not installed, not run (apt-get install autopkgtest)"
elif [ "$(id -u)" != 0 ]; then
  echo "autopkgtest: not run, since it installs the package: as root, autopkgtest --no-built-binaries" \
    "${debs[0]} $tree -- null"
else
  installed_before=$(dpkg-query -W -f='${Status}' quorvane 2>/dev/null | grep -c 'ok installed' || true)
  status=0
  autopkgtest --no-built-binaries "${debs[0]}" "$tree" -- null >"$out/autopkgtest.txt" 2>&1 || status=$?
  if [ "$installed_before" = 0 ]; then apt-get remove -y -qq quorvane >/dev/null 2>&1 || true; fi
  tail -n 8 "$out/autopkgtest.txt"
  [ "$status" = 0 ] || { echo "autopkgtest failed (status $status; $out/autopkgtest.txt)"; exit 1; }
  echo "autopkgtest: passed ($out/autopkgtest.txt)"
fi
