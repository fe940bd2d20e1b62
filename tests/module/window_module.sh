#!/bin/bash
# The window module from the outside.
# - A program with no module, a file that is not one, or one of another
#   build: "Graphics problem..." alone on standard output, the reason on
#   standard error, status 1, no wait. (Where the game is installed on this
#   machine, at the place the program looks last, the "no module" case runs
#   with an empty folder mounted over that one, in a mount namespace of its
#   own; where none can be made, it wants the installed module found.)
# - Installed (cmake --install into a scratch prefix, the program in the
#   bin folder): the program finds its module there; with no display the
#   reason is then the display's, not the module's.
# - A headless run loads none of SDL, X or OpenGL; a window start does.
QV=$1 MODULE=$2 FOREIGN=$3 BUILD=$4 MODULE_DIR=$5 BIN_DIR=$6 WORK=$7 INSTALLED_MODULE_DIR=$8
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$WORK" && mkdir -p "$WORK"
export ASAN_OPTIONS=detect_leaks=0
name=$(basename "$MODULE")

# Runs a program with no display; its output in out.txt and err.txt.
start() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR timeout 20 "$@" \
    </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt"
}
# The start-up failure with a reason matching the pattern.
expect_failure() {  # what pattern program
  local what=$1 pattern=$2 status
  start "$3"
  status=$?
  [ "$status" != 124 ] || fail "$what: the program waited (killed after 20 s)"
  [ "$status" = 1 ] || fail "$what: exit status $status, wanted 1; $(cat "$WORK/err.txt")"
  [ "$(cat "$WORK/out.txt")" = "Graphics problem..." ] || fail "$what: standard output: $(cat "$WORK/out.txt")"
  [ "$(wc -l <"$WORK/err.txt")" = 1 ] || fail "$what: standard error is not one line: $(cat "$WORK/err.txt")"
  grep -Eq "^quorvane: $pattern" "$WORK/err.txt" || fail "$what: standard error: $(cat "$WORK/err.txt")"
  echo "$what: $(cat "$WORK/err.txt")"
}

# The program alone in a folder, then with something else at the module's name.
alone=$WORK/alone
mkdir -p "$alone" && cp "$QV" "$alone/quorvane"
if [ ! -e "$INSTALLED_MODULE_DIR/$name" ]; then
  expect_failure "no module" "the window module $name is missing \(looked for $alone/$name, .*\).*--headless" \
    "$alone/quorvane"
else
  hidden=$WORK/hidden.sh empty=$WORK/empty
  mkdir -p "$empty"
  printf '#!/bin/sh\nmount --bind "%s" "%s" && exec "%s" "$@"\n' "$empty" "$INSTALLED_MODULE_DIR" "$alone/quorvane" \
    >"$hidden"
  chmod +x "$hidden"
  if unshare -m true 2>/dev/null; then hide="unshare -m"; elif unshare -rm true 2>/dev/null; then hide="unshare -rm"; fi
  if [ -n "${hide:-}" ] && $hide "$hidden" --version >/dev/null 2>&1; then
    printf '#!/bin/sh\nexec %s "%s"\n' "$hide" "$hidden" >"$WORK/no_module.sh"
    chmod +x "$WORK/no_module.sh"
    expect_failure "no module (the installed one hidden)" \
      "the window module $name is missing \(looked for $alone/$name, .*\).*--headless" "$WORK/no_module.sh"
  else
    expect_failure "no module beside it, the installed one found" \
      "(no display to open a window on|the window module $INSTALLED_MODULE_DIR/$name )" "$alone/quorvane"
  fi
fi
echo "not a module" >"$alone/$name"
expect_failure "a file that is not a module" "the window module cannot be loaded: .*$name" "$alone/quorvane"
cp "$FOREIGN" "$alone/$name"
expect_failure "a module of another build" "the window module $alone/$name is from another build" "$alone/quorvane"

# Installed under a scratch prefix, with the program where it is installed.
prefix=$WORK/prefix
cmake --install "$BUILD" --prefix "$prefix" >"$WORK/install.txt" 2>&1 || fail "cmake --install: $(cat "$WORK/install.txt")"
[ -f "$prefix/$MODULE_DIR/$name" ] || fail "the module is not installed at $MODULE_DIR/$name: $(cat "$WORK/install.txt")"
mkdir -p "$prefix/$BIN_DIR"
[ -f "$prefix/$BIN_DIR/quorvane" ] || cp "$QV" "$prefix/$BIN_DIR/quorvane"
expect_failure "installed at $MODULE_DIR" "no display to open a window on" "$prefix/$BIN_DIR/quorvane"
# Its module gone: each place looked in is named once, as the folder it is.
mv "$prefix/$MODULE_DIR/$name" "$WORK/$name.away"
expect_failure "installed, the module gone" "the window module $name is missing \(looked for .*$prefix/$MODULE_DIR/$name" \
  "$prefix/$BIN_DIR/quorvane"
places=$(sed -E 's/.*\(looked for ([^)]*)\).*/\1/' "$WORK/err.txt" | tr ',' '\n' | sed 's/^ //')
[ "$(sort <<<"$places" | uniq -d)" = "" ] || fail "a place is named twice: $places"
! grep -q '/\.\./' <<<"$places" || fail "a place is named by a way round: $places"
mv "$WORK/$name.away" "$prefix/$MODULE_DIR/$name"

# What the dynamic loader loads: libc for every run (so the trace works),
# SDL only for a window.
graphics='libSDL2|libX11|libGL|libEGL|libwayland|'"$name"
LD_DEBUG=files start "$QV" --headless
grep -q "calling init: .*libc\.so" "$WORK/err.txt" || fail "the loader's trace shows no libc: $(head -5 "$WORK/err.txt")"
if grep -Eq "file=[^ ]*($graphics)" "$WORK/err.txt"; then
  fail "a headless run loads: $(grep -Eo "file=[^ ]*($graphics)[^ ]*" "$WORK/err.txt" | sort -u | tr '\n' ' ')"
fi
LD_DEBUG=files start "$QV"
grep -Eq "file=[^ ]*libSDL2" "$WORK/err.txt" || fail "a window start does not load SDL (is the trace working?)"
echo "headless: no graphics library loaded; window start: SDL loaded"
echo "PASS"
