#!/bin/bash
# A maintainer's check of the package as a distribution's build machine
# builds it (make deb-chroot; never part of make test): in a clean bookworm
# chroot made by `debootstrap --variant=buildd` from this machine's apt
# sources, the source package of the working tree (as make deb makes it) is
# built by an ordinary user with its tests; then again with nocheck and
# GoogleTest removed, which must give the same .deb; then, as root in the
# chroot, lintian and autopkgtest. Prints the figures and keeps the logs.
#
#   tools/deb_chroot_check.sh OUT
#
# The base chroot is kept in OUT/chroot/base and reused; every run works in
# an overlay on it (OUT/chroot/upper, thrown away at the start of the next
# run), mounted in a mount namespace of its own, so nothing stays mounted
# when the script ends however it ends. Needs root (debootstrap, mount).
set -euo pipefail
out=$(realpath -m "${1:?usage: tools/deb_chroot_check.sh OUT}")
src=$(cd "$(dirname "$0")/.." && pwd -P)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$(id -u)" = 0 ] || { echo "deb-chroot: needs root (debootstrap and the chroot's mounts)" >&2; exit 1; }

if [ -z "${QV_IN_NAMESPACE:-}" ]; then
  exec env QV_IN_NAMESPACE=1 unshare --mount --propagation private "$0" "$@"
fi

dir=$out/chroot
base=$dir/base root=$dir/root
suite=bookworm
mirror=$(sed -nE 's/^URIs: *([^ ]+debian)$/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}
mkdir -p "$dir"
seconds() { date +%s; }
took() { echo "$(($(seconds) - $1)) s"; }
step() { echo "== $*"; }

if [ ! -f "$base/.quorvane-base" ]; then
  step "debootstrap --variant=buildd $suite $base $mirror"
  rm -rf "$base"
  t=$(seconds)
  debootstrap --variant=buildd "$suite" "$base" "$mirror" >"$dir/debootstrap.log" 2>&1 ||
    { tail -n 20 "$dir/debootstrap.log"; exit 1; }
  # The machine's own sources (updates and security too), not debootstrap's one line.
  rm -f "$base/etc/apt/sources.list"
  cp /etc/apt/sources.list.d/*.sources "$base/etc/apt/sources.list.d/"
  touch "$base/.quorvane-base"
  echo "base chroot: $(took "$t"), $(du -sh "$base" | cut -f1)"
fi

# The source package, as make deb makes it.
step "the source package"
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
upstream=${version%-*}
dsc=quorvane_$version.dsc
bash "$src/tools/make_deb.sh" "$dir/source" --source
pkg=$dir/source/deb

# A fresh overlay on the base chroot.
rm -rf "$dir/upper" "$dir/work"
mkdir -p "$dir/upper" "$dir/work" "$root"
mount -t overlay overlay -o "lowerdir=$base,upperdir=$dir/upper,workdir=$dir/work" "$root"
mount -t proc proc "$root/proc"
mount -t tmpfs tmpfs "$root/dev/shm"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/build"
cp "$pkg/$dsc" "$pkg/quorvane_$upstream.orig.tar.gz" "$pkg/quorvane_$version.debian.tar.xz" "$root/build/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
as_user() { in_root setpriv --reuid=builder --regid=builder --init-groups env HOME=/home/builder "$@"; }

step "the build's packages (apt-get build-dep) and the user"
t=$(seconds)
in_root sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends \
  /build/$dsc" >"$dir/build-dep.log" 2>&1 || { tail -n 20 "$dir/build-dep.log"; exit 1; }
in_root useradd --create-home --shell /bin/bash builder
in_root chown -R builder:builder /build
echo "build dependencies: $(took "$t")"

# The package built by the ordinary user, from the .dsc, as a buildd does.
build() {  # log env...
  local log=$1
  shift
  as_user sh -c "cd /build && rm -rf quorvane-$upstream && dpkg-source -x $dsc >/dev/null &&
    cd quorvane-$upstream && env $* dpkg-buildpackage -us -uc -b -j$jobs" >"$dir/$log" 2>&1
}
step "dpkg-buildpackage -b as builder (uid $(in_root id -u builder)), with the tests"
t=$(seconds)
build build.log || { tail -n 40 "$dir/build.log"; echo "FAIL: the user's build (log: $dir/build.log)"; exit 1; }
echo "built: $(took "$t"); tests: $(grep -E 'tests passed|tests failed' "$dir/build.log" | tail -n 1)"
skipped=$(grep -E '\*\*\*Skipped' "$dir/build.log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .*/\1/' || true)
echo "tests skipped: $(grep -c . <<<"$skipped" || true) ($(paste -sd ' ' <<<"$skipped"))"
mkdir -p "$dir/first"
cp "$root/build/"quorvane_"$version"_*.deb "$dir/first/"

step "nocheck: GoogleTest removed, DEB_BUILD_PROFILES=nocheck DEB_BUILD_OPTIONS=nocheck"
in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq libgtest-dev googletest' >"$dir/purge.log" 2>&1
! in_root dpkg-query -W -f='${Status}' libgtest-dev 2>/dev/null | grep -q 'ok installed' ||
  { echo "FAIL: libgtest-dev is still installed"; exit 1; }
t=$(seconds)
build build-nocheck.log DEB_BUILD_PROFILES=nocheck DEB_BUILD_OPTIONS=nocheck ||
  { tail -n 40 "$dir/build-nocheck.log"; echo "FAIL: the nocheck build (log: $dir/build-nocheck.log)"; exit 1; }
programs=$(cd "$root/build/quorvane-$upstream" && find obj-* -type f -perm -u+x \( -name '*_test' -o -name '*bench*' \
  -o -name 'fuzz_*' -o -name 'x_frames' -o -name 'plain_sdl' -o -name 'monkey' \) | tr '\n' ' ')
[ -z "$programs" ] || { echo "FAIL: the nocheck build built $programs"; exit 1; }
echo "nocheck built: $(took "$t"); no test, benchmark or fuzzing program in the build tree"
for deb in "$dir/first/"*.deb; do
  if cmp -s "$deb" "$root/build/$(basename "$deb")"; then
    echo "$(basename "$deb"): the same bytes with and without nocheck"
  else
    echo "FAIL: $(basename "$deb") differs between the two builds"
    exit 1
  fi
done

step "lintian and autopkgtest, as root in the chroot"
in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lintian autopkgtest' \
  >"$dir/tools.log" 2>&1 || { tail -n 20 "$dir/tools.log"; exit 1; }
debs=$(cd "$root/build" && ls quorvane*_"$version"_*.deb | sed 's|^|/build/|')
# shellcheck disable=SC2086 # one word a file
as_user lintian --pedantic --display-experimental --display-info --info "/build/$dsc" $debs >"$dir/lintian.txt" 2>&1 || true
if [ -s "$dir/lintian.txt" ]; then
  cat "$dir/lintian.txt"
  echo "FAIL: lintian has something to say"
  exit 1
fi
echo "lintian --pedantic --display-experimental --display-info: silent"
t=$(seconds)
deb=$(cd "$root/build" && ls quorvane_"$version"_*.deb)
in_root autopkgtest --no-built-binaries "/build/$deb" "/build/quorvane-$upstream" -- null >"$dir/autopkgtest.log" 2>&1 ||
  { tail -n 30 "$dir/autopkgtest.log"; echo "FAIL: autopkgtest"; exit 1; }
echo "autopkgtest: $(took "$t"); $(sed -n '/@@@ summary/,$p' "$dir/autopkgtest.log" | grep -E '^[a-z-]+ +[A-Z]+' |
  tr -s ' ' | paste -sd ';')"
echo "PASS (logs in $dir)"
