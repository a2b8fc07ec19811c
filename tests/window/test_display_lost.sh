#!/usr/bin/env bash
# The X server going away under a running session (killed, or the desktop
# session ending) ends the front end as SIGTERM does: status 0, the window and
# the sound remembered in the state file.
set -euo pipefail
build_dir=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
source "$(dirname "$0")/private_display.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/vextron-display-lost-XXXXXX")
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start_private_display "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
XDG_DATA_HOME="$work/share" SDL_AUDIODRIVER=dummy "$build_dir/vextron" \
  >"$work/out" 2>"$work/err" &
game_pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^VTR1$' >/dev/null ||
  fail "the front end opened no window: $(cat "$work/err")"
kill "$XVFB_PID"
status=0
timeout 20 tail --pid="$game_pid" -f /dev/null || fail "the front end did not end without its display"
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "the front end ended with status $status: $(cat "$work/err")"
[ "$(cat "$work/err")" = "" ] || fail "the front end said: $(cat "$work/err")"
grep -Eq '^window = [0-9]+x[0-9]+$' "$XDG_STATE_HOME/vextron/state" 2>/dev/null ||
  fail "the window was not remembered: $(cat "$XDG_STATE_HOME/vextron/state" 2>&1)"
echo "display lost: ok"
