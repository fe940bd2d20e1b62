#!/bin/bash
# Headless start to exit (`quorvane --headless`, which ends at the menu's
# first input read) side by side: the game at commit 5646cc7, which linked
# SDL; the game now, which opens SDL only for a window; and the game built
# without SDL at all. Also how many libraries each loads and initialises.
#
#   bench/headless_start.sh START_TIME_BENCH NOW NO_SDL [BASE] [RUNS]
TOOL=$1 NOW=$2 NO_SDL=$3 BASE=${4:-} RUNS=${5:-200}
set -u
programs=()
[ -n "$BASE" ] && [ -x "$BASE" ] && programs+=("at 5646cc7 (SDL linked)=$(realpath "$BASE")")
programs+=("now (SDL only for a window)=$(realpath "$NOW")" "built without SDL=$(realpath "$NO_SDL")")
echo "Headless start to exit, $RUNS runs each, in turn"
"$TOOL" "$RUNS" "${programs[@]}" -- --headless
for p in "${programs[@]}"; do
  libs=$(cd /tmp && LD_DEBUG=files "${p#*=}" --headless 2>&1 >/dev/null </dev/null | grep -c "calling init:")
  printf '  %-34s %3d libraries initialised\n' "${p%%=*}" "$libs"
done
