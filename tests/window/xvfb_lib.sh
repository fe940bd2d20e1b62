# A private X server, shared by the window tests (window_lib.sh) and the
# benchmarks in bench/. Callers set WORK (a scratch folder) and kill
# $XVFB_PID when they end.

# Start Xvfb on a display number it picks itself (so parallel tests never
# meet) and point DISPLAY at it.
start_xvfb() {
  local size=${1:-1280x1024x24}
  rm -f "$WORK/display"
  exec 9>"$WORK/display"
  Xvfb -displayfd 9 -nolisten tcp -noreset -screen 0 "$size" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 9>&-
  local i
  for i in $(seq 1 300); do
    if [ -s "$WORK/display" ]; then
      export DISPLAY=":$(head -n1 "$WORK/display")"
      unset WAYLAND_DISPLAY
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$WORK/xvfb.log" >&2
  echo "FAIL: Xvfb did not start" >&2
  exit 1
}
