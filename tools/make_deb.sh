#!/bin/bash
# Builds the Debian package offline from the tracked files (edits in the
# working tree included), in a folder of its own below OUT, so the package's
# build never sees build/ or the top-level Makefile's targets; leaves the
# .deb files in OUT and lintian's report beside them.
#
#   tools/make_deb.sh OUT
set -euo pipefail
out=$(realpath -m "${1:?usage: tools/make_deb.sh OUT}")
src=$(cd "$(dirname "$0")/.." && pwd -P)
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
work="$out/deb"
tree="$work/quorvane-$version"

rm -rf "$work"
mkdir -p "$tree"
if [ "$(git -C "$src" rev-parse --show-toplevel 2>/dev/null)" = "$src" ]; then
  # What a fresh clone would hold, as the working tree has it now.
  git -C "$src" ls-files -z --cached | (cd "$src" && tar --null -T - --ignore-failed-read -cf - 2>/dev/null) |
    tar -C "$tree" -xf -
else
  tar -C "$src" --exclude=./build --exclude=./QV1.SAV --exclude=./TARVELIN.PCX -cf - . | tar -C "$tree" -xf -
fi

(cd "$tree" && dpkg-buildpackage -b -us -uc -j"${JOBS:-$(nproc 2>/dev/null || echo 2)}")
rm -f "$out"/quorvane*.deb
mv "$work"/quorvane*.deb "$out"/
cp "$work"/*.changes "$work"/*.buildinfo "$out"/ 2>/dev/null || true

debs=("$out"/quorvane_*.deb)
echo "Package: ${debs[0]}"
# Errors fail the build; warnings and notes are listed (the README says why
# each one that is left stays).
if ! lintian --fail-on error --info "$out"/quorvane_*.deb | tee "$out/lintian.txt"; then
  echo "lintian found errors (above)"
  exit 1
fi
echo "lintian: no errors ($(grep -c '^W:' "$out/lintian.txt" || true) warnings; $out/lintian.txt)"
