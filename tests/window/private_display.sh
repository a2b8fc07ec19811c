# A private X display for one window test. Sourced, not run.
# start_private_display DIR: starts Xvfb, exports DISPLAY, sets XVFB_PID;
# returns 1 if no display came up (Xvfb's messages are in DIR/xvfb.log).
# Xvfb picks a free display itself and tells us which, so tests starting
# side by side never race for a number.
start_private_display() {
  local dir=$1 i
  # The window's remembered comforts (sound level, ...) stay in the test too.
  export XDG_STATE_HOME="$dir/state"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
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
