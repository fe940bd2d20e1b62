#!/bin/bash
# The desktop checkers on what the install puts in place: the desktop entry
# (desktop-file-validate), the AppStream metainfo (appstreamcli validate
# --no-net, errors and warnings refused) and the manual pages (man -l with
# groff's warnings on). Each is skipped with a line saying so when its
# checker is not installed.
#
#   validators.sh desktop|metainfo|man SOURCE [QUORVANE]
what=$1 src=$2 program=$3
skip() { echo "skipped: $1 is not installed (make test installs $2)"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
case $what in
  desktop)
    command -v desktop-file-validate >/dev/null || skip desktop-file-validate desktop-file-utils
    out=$(desktop-file-validate "$src/desktop/org.quorvane.Quorvane.desktop" 2>&1) || fail "$out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    # The entry names the program and the icon the install provides.
    grep -qx 'Exec=quorvane' "$src/desktop/org.quorvane.Quorvane.desktop" || fail "Exec is not quorvane"
    grep -qx 'Icon=quorvane' "$src/desktop/org.quorvane.Quorvane.desktop" || fail "Icon is not quorvane"
    grep -qx 'Categories=Game;LogicGame;' "$src/desktop/org.quorvane.Quorvane.desktop" || fail "not in Game and LogicGame"
    ;;
  metainfo)
    command -v appstreamcli >/dev/null || skip appstreamcli appstream
    out=$(appstreamcli validate --no-net --no-color "$src/desktop/org.quorvane.Quorvane.metainfo.xml" 2>&1) ||
      fail "appstreamcli validate: $out"
    if grep -E '^[EW]:' <<<"$out"; then fail "appstreamcli reports errors or warnings"; fi
    ;;
  man)
    command -v man >/dev/null || skip man man-db
    for page in quorvane.6 dari8-paths.6; do
      warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$src/desktop/$page" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "$page: $warnings"
      text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$src/desktop/$page" 2>/dev/null)
      for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS"; do
        grep -qx "$section" <<<"$text" || fail "$page has no $section section"
      done
    done
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$src/desktop/quorvane.6" 2>/dev/null)
    for section in FILES ENVIRONMENT; do grep -qx "$section" <<<"$text" || fail "quorvane.6 has no $section section"; done
    # Every option the program's --help lists is in the page, and --help
    # lists every option the command line takes (but the one for the tests).
    options=$("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
    [ -n "$options" ] || fail "$program --help lists no options"
    taken=$(grep -oE 'name == "--[a-z][a-z-]*"' "$src/app/main.cpp" | grep -oE -- '--[a-z-]+' | sort -u)
    [ -n "$taken" ] || fail "app/main.cpp takes no options"
    for option in $taken; do
      [ "$option" = --test-pause-scale ] || grep -qx -- "$option" <<<"$options" || fail "--help does not tell $option"
    done
    for option in $options; do
      grep -q -- "$option" <<<"$text" || fail "quorvane.6 does not tell $option"
    done
    # Every script command --help lists is told under --script (the lines
    # joined again where man broke a word).
    commands=$("$program" --help | sed -n '/^Script commands/,/^Exit status/p' | grep -oE '^  [a-z][a-z-]*' | sort -u)
    [ -n "$commands" ] || fail "$program --help lists no script commands"
    script=$(sed -n '/^ *--script FILE/,/^ *--help/p' <<<"$text" | sed -z 's/\xe2\x80\x90\n *//g; s/\n/ /g')
    for command in $commands; do
      grep -qw -- "$command" <<<"$script" || fail "quorvane.6 does not tell the script command $command under --script"
    done
    # The synopsis has the usage's ways to start the program, in its order,
    # each with the same options (a usage line may go on below itself).
    usage=$("$program" --help | sed -n '/^Usage:/,/^$/p' | sed -E 's/^Usage://' |
      awk '/^ *quorvane/ { if (line != "") print line; line = $0; next } { line = line " " $0 } END { print line }')
    synopsis=$(sed -n '/^SYNOPSIS$/,/^DESCRIPTION$/p' <<<"$text" | grep -E '^ +quorvane')
    modes() { while read -r line; do grep -oE -- '--[a-z][a-z-]*' <<<"$line" | sort | tr '\n' ' '; echo; done; }
    [ "$(modes <<<"$usage")" = "$(modes <<<"$synopsis")" ] ||
      fail "the synopsis's options differ from --help's usage:$(diff <(modes <<<"$usage") <(modes <<<"$synopsis"))"
    ;;
  *) fail "usage: validators.sh desktop|metainfo|man SOURCE" ;;
esac
echo "$what: valid"
