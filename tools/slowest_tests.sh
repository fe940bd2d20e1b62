#!/usr/bin/env bash
# Prints the tests of the last ctest run that took longest, from ctest's
# own log: where the suite's time goes.
#
#   slowest_tests.sh [LOG [COUNT]]   (Testing/Temporary/LastTest.log, 10)
log=${1:-Testing/Temporary/LastTest.log} count=${2:-10}
[ -f "$log" ] || { echo "slowest_tests: no $log (has ctest run here?)" >&2; exit 1; }
echo "The $count slowest tests (seconds):"
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
     /^Test time = / && name != "" { printf "%8.2f  %s\n", $4, name; name = "" }' "$log" |
  sort -rn | head -n "$count"
