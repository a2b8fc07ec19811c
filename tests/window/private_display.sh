# A private X display for one window test. Sourced, not run.
# start_private_display DIR [repeat]: starts Xvfb, exports DISPLAY, sets
# XVFB_PID; returns 1 if no display came up (Xvfb's messages are in
# DIR/xvfb.log). Xvfb picks a free display itself and tells us which, so
# tests starting side by side never race for a number.
# Key repeat is off unless asked for: on a busy machine a key's release can
# be held up long enough for the server to repeat the key, and the program
# would see presses nobody typed.
# No reset: without it the server starts afresh whenever its last client
# leaves, such as the readiness check below, and drops whoever connects
# during the reset; SDL then quietly takes its offscreen driver.
start_private_display() {
  local dir=$1 repeat=-r i
  [ "${2:-}" = repeat ] && repeat=r
  # The test's own configuration and remembered window, never the machine's.
  export XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "$repeat" 3>"$dir/display" \
    2>"$dir/xvfb.log" &
  XVFB_PID=$!
  for i in $(seq 100); do
    if [ -s "$dir/display" ]; then
      export DISPLAY=":$(head -n1 "$dir/display")"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
