# Shared by the window tests: a private X display, the probe started in a
# fresh directory, screenshots and pixel checks. Sourced, not run.
set -euo pipefail

build_dir=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
probe="$build_dir/tests/window_probe"
work=$(mktemp -d "${TMPDIR:-/tmp}/vextron-window-XXXXXX")
xvfb_pid=""
probe_pid=""

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/out.txt" ]; then echo "--- probe output:" >&2; cat "$work/out.txt" >&2; fi
  if [ -s "$work/err.txt" ]; then echo "--- probe errors:" >&2; cat "$work/err.txt" >&2; fi
  exit 1
}

cleanup() {
  if [ -n "$probe_pid" ]; then kill "$probe_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb xdotool xwininfo xdpyinfo import convert identify; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$probe" ] || fail "no probe at $probe (build the window_probe target)"

source "$(dirname "${BASH_SOURCE[0]}")/private_display.sh"
start_display() {
  start_private_display "$work" "$@" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  xvfb_pid=$XVFB_PID
}

# Starts the probe in the work directory with the real X11 video driver.
start_probe() {
  (cd "$work" && exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$probe" "$@" \
      >"$work/out.txt" 2>"$work/err.txt") &
  probe_pid=$!
}

# Waits until the probe's output has a line matching $1 (at most $2 s).
wait_for_line() {
  for _ in $(seq $((${2:-20} * 10))); do
    if grep -qx -- "$1" "$work/out.txt" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  fail "the probe never said '$1'"
}

# Waits for the probe to end; its exit status goes to probe_status.
wait_for_exit() {
  for _ in $(seq $((${1:-20} * 10))); do
    if ! kill -0 "$probe_pid" 2>/dev/null; then
      probe_status=0
      wait "$probe_pid" || probe_status=$?
      probe_pid=""
      return 0
    fi
    sleep 0.1
  done
  fail "the probe did not end"
}

probe_window() {
  timeout 20 xdotool search --sync --onlyvisible --name '^PROBE$' | head -n1
}

# The canvas's width in picture pixels: the 8-pixel border on both sides,
# widened on the right when the picture is shifted further than one cell.
canvas_w=336

# The window's place on the screen and the canvas inside it, fitted at 4:3
# with its 8-pixel border: win_x win_y win_w win_h and dest_x dest_y dest_w dest_h.
measure_window() {
  local info
  info=$(xwininfo -id "$1")
  win_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  win_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  win_w=$(awk '/Width:/ {print $2}' <<<"$info")
  win_h=$(awk '/Height:/ {print $2}' <<<"$info")
  read -r dest_x dest_y dest_w dest_h < <(awk -v W="$win_w" -v H="$win_h" -v sw="$canvas_w" 'BEGIN {
    sh = 216 * 1.2; s = W / sw; if (H / sh < s) s = H / sh
    w = int(sw * s + 0.5); h = int(sh * s + 0.5)
    printf "%d %d %d %d\n", int((W - w) / 2), int((H - h) / 2), w, h }')
}

screenshot() {
  import -window root "$work/$1"
}

# Runs the check $1 (a function that takes its own screenshot and calls fail
# while the screen is not yet right) until it passes, at most $2 s (20).
await_screen() {
  local i
  for i in $(seq $((${2:-20} * 5))); do
    ("$1") 2>/dev/null && break
    sleep 0.2
  done
  "$1"
}

# The colour (RRGGBB) of one pixel of an image.
pixel() {
  convert "$work/$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}

expect_pixel() {  # image x y colour what
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$5: pixel ($2, $3) of $1 is $got, expected $4"
}

# A point of the canvas ($canvas_w x 216, picture at 8..327 x 8..207
# unshifted) on the screen: the centre of that canvas pixel.
canvas_point() {  # cx cy
  echo $((win_x + dest_x + (2 * $1 + 1) * dest_w / (2 * canvas_w))) \
    $((win_y + dest_y + (2 * $2 + 1) * dest_h / 432))
}

expect_canvas() {  # image cx cy colour what
  local x y
  read -r x y < <(canvas_point "$2" "$3")
  expect_pixel "$1" "$x" "$y" "$4" "$5"
}

# Takes screenshots as image until the canvas point shows the colour, for at
# most 10 s: the window shows a change a moment after the program made it.
await_canvas() {  # image cx cy colour what
  local x y
  read -r x y < <(canvas_point "$2" "$3")
  for _ in $(seq 50); do
    screenshot "$1"
    [ "$(pixel "$1" "$x" "$y")" = "$4" ] && return 0
    sleep 0.2
  done
  expect_pixel "$1" "$x" "$y" "$4" "$5"
}

readonly grey=AAAAAA cyan=00AAAA magenta=AA00AA blue=0000AA black=000000
