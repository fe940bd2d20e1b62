#!/usr/bin/env bash
# Runs one benchmark of make bench and keeps what it prints, for
# write_readme.sh to make bench/README.md's table of: shown as it runs, and
# saved under DIR as the next numbered file, its title on the first line.
#
#   figure.sh DIR TITLE COMMAND [ARG...]
set -o pipefail
dir=$1 title=$2
shift 2
mkdir -p "$dir"
n=$(find "$dir" -maxdepth 1 -name '[0-9][0-9]*.txt' | wc -l)
out=$(printf '%s/%02d.txt' "$dir" $((n + 1)))
echo "$title" >"$out"
"$@" | tee -a "$out"
