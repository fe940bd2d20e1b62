#!/bin/bash
# `make install` from a fresh clone into a DESTDIR: the tracked files alone
# (as the working tree has them), built in a folder of their own, installed
# below PREFIX=/usr into WORK/dest. Every installed file must be one of the
# list below and every one of them must be there; the clone and its build
# are removed afterwards, so the tests that run the installed game show
# that nothing of the build tree is needed.
#
#   install_destdir.sh SOURCE WORK [JOBS]
src=$1 work=$2 jobs=${3:-2}
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work/clone" || exit 1
# The source must be a checkout of its own (the package's build copies the
# tree into a folder that only lies inside one).
top=$(git -C "$src" rev-parse --show-toplevel 2>/dev/null)
if [ "$top" != "$(cd "$src" && pwd -P)" ]; then
  echo "skipped: $src is not a git checkout, so there is no clone to install from"
  exit 77
fi
git -C "$src" ls-files -z --cached | (cd "$src" && tar --null -T - --ignore-failed-read -cf - 2>/dev/null) |
  tar -C "$work/clone" -xf - || fail "copying the tracked files"

# The packages are there already (the suite's build needs them); `make
# install` only checks. Built unoptimized: what is installed, and where,
# does not depend on it, and the build takes a quarter less of the
# processor the rest of the suite shares.
if ! env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$work/clone" install PREFIX=/usr DESTDIR="$work/dest" \
  JOBS="$jobs" BUILD_TYPE=None >"$work/make.log" 2>&1; then
  tail -n 40 "$work/make.log"
  fail "make install PREFIX=/usr DESTDIR=$work/dest BUILD_TYPE=None"
fi
rm -rf "$work/clone"

want=$(cat <<'LIST'
usr/bin/dari8-paths
usr/bin/quorvane
usr/share/applications/org.quorvane.Quorvane.desktop
usr/share/icons/hicolor/128x128/apps/quorvane.png
usr/share/icons/hicolor/16x16/apps/quorvane.png
usr/share/icons/hicolor/22x22/apps/quorvane.png
usr/share/icons/hicolor/24x24/apps/quorvane.png
usr/share/icons/hicolor/256x256/apps/quorvane.png
usr/share/icons/hicolor/32x32/apps/quorvane.png
usr/share/icons/hicolor/48x48/apps/quorvane.png
usr/share/icons/hicolor/512x512/apps/quorvane.png
usr/share/icons/hicolor/64x64/apps/quorvane.png
usr/share/icons/hicolor/scalable/apps/quorvane.svg
usr/share/man/man6/dari8-paths.6
usr/share/man/man6/quorvane.6
usr/share/metainfo/org.quorvane.Quorvane.metainfo.xml
usr/share/quorvane/TARVELIN.PCX
LIST
)
# The window module goes where the system keeps its libraries
# (lib/<multiarch>/quorvane on Debian).
module=$(cd "$work/dest" && ls -d usr/lib/quorvane/quorvane-sdl.so usr/lib/*/quorvane/quorvane-sdl.so 2>/dev/null)
[ "$(echo "$module" | grep -c .)" = 1 ] || fail "no one window module below usr/lib: [$module]"
want=$(printf '%s\n%s\n' "$want" "$module")
got=$(cd "$work/dest" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$(echo "$want" | LC_ALL=C sort)" ] ||
  fail "the installed files differ from the list:$(diff <(echo "$want" | LC_ALL=C sort) <(echo "$got"))"

for p in usr/bin/quorvane usr/bin/dari8-paths; do
  [ -x "$work/dest/$p" ] || fail "$p is not executable"
done
# The splash picture is data the game only reads.
mode=$(stat -c %a "$work/dest/usr/share/quorvane/TARVELIN.PCX")
[ "$mode" = 444 ] || fail "TARVELIN.PCX has mode $mode, not 444"
[ "$(head -c 1 "$work/dest/usr/share/quorvane/TARVELIN.PCX" | od -An -tu1 | tr -d ' ')" = 10 ] ||
  fail "TARVELIN.PCX is not a PCX picture"
echo "installed: $(echo "$got" | wc -l) files below $work/dest"
