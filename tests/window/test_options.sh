#!/usr/bin/env bash
# The player's options in a real window: a bad line of the configuration
# file is reported and the program starts anyway; the window's size and full
# screen are remembered across a restart and across the hand-over, under the
# command line; the scanline look darkens every second row, the same on the
# CPU and through the GPU renderer.
source "$(dirname "$0")/window_lib.sh"

start_display
config="$XDG_CONFIG_HOME/vextron/vextron.conf"
state="$XDG_STATE_HOME/vextron/state"
mkdir -p "$(dirname "$config")"
printf '# mine\ncolour = green\nvolume = 50\n' >"$config"

open_probe() {  # mode and options
  start_probe "$@"
  wait_for_line READY
  wid=$(probe_window) && [ -n "$wid" ] || fail "no PROBE window"
  measure_window "$wid"
}

close_probe() {
  # Through the keyboard, not sent to the window: the probe may end, its
  # window gone, before the key comes up.
  xdotool key Escape
  wait_for_exit
  [ "$probe_status" = 0 ] || fail "the probe ended with status $probe_status"
}

expect_size() {  # WxH what
  [ "${win_w}x${win_h}" = "$1" ] || fail "$2: the window is ${win_w}x${win_h}, expected $1"
}

resize_to() {  # W H
  xdotool windowsize "$wid" "$1" "$2"
  for _ in $(seq 100); do
    measure_window "$wid"
    [ "${win_w}x${win_h}" = "$1x$2" ] && return 0
    sleep 0.1
  done
  fail "the window did not take $1x$2"
}

remembered() {  # line
  grep -qx -- "$1" "$state" || fail "the state file lacks '$1': $(cat "$state" 2>/dev/null)"
}

# Three rows of the first bar (light grey AAAAAA), once the picture shows:
# full, darkened (5F5F5F), full, or the other way round.
expect_scanlines() {  # what
  local x=$((win_x + dest_x + 56 * dest_w / 336)) y=$((win_y + win_h / 2)) rows=""
  for _ in $(seq 100); do
    screenshot scanlines.png
    rows=$(convert "$work/scanlines.png" -crop "1x3+$x+$y" -depth 8 txt:- |
      grep -o '#[0-9A-F]\{6\}' | tr -d '#' | tr '\n' ' ')
    case "$rows" in
      "AAAAAA 5F5F5F AAAAAA " | "5F5F5F AAAAAA 5F5F5F ") return 0 ;;
    esac
    sleep 0.1
  done
  fail "$1: rows $rows are not scanlines"
}

# A first start: the configuration's bad line named, the default window.
open_probe show
grep -q "vextron.conf:2: unknown key 'colour'; ignored" "$work/err.txt" ||
  fail "the bad configuration line is not reported"
default_size="${win_w}x${win_h}"
resize_to 700 560
close_probe
remembered "window = 700x560"
remembered "volume = 50"

# A restart opens the window as it was left; the command line beats that.
open_probe show
expect_size 700x560 "after a restart"
close_probe
open_probe show --window=2
expect_size "$default_size" "with --window=2"
close_probe
remembered "window = $default_size"

# The hand-over: the next program opens the window at the size the player
# gave the first, with the first one's options (here the scanlines).
export PROBE_CHAINED_MODE=show
open_probe show-then-chain --scanlines --renderer=software
resize_to 640 500
xdotool key space  # through the keyboard, as the window goes at once
for _ in $(seq 200); do
  [ "$(grep -cx READY "$work/out.txt")" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -cx READY "$work/out.txt")" -ge 2 ] || fail "the hand-over did not show the program"
wid=$(probe_window) && [ -n "$wid" ] || fail "no PROBE window after the hand-over"
measure_window "$wid"
expect_size 640x500 "after the hand-over"
expect_scanlines "scanlines after the hand-over"
close_probe
unset PROBE_CHAINED_MODE

# Full screen is remembered too, with the size it returns to. (Without a
# window manager the X server shows no full screen, so the state file says.)
open_probe show --fullscreen
close_probe
remembered "fullscreen = yes"
remembered "window = 640x500"
open_probe show
close_probe
remembered "fullscreen = yes"
open_probe show --window
expect_size 640x500 "out of full screen"
close_probe
remembered "fullscreen = no"

# The same look through the GPU renderer (a GL on the CPU here).
open_probe show --scanlines --renderer=gpu
grep -q 'libGL' "/proc/$probe_pid/maps" || fail "--renderer=gpu did not load a GL"
expect_scanlines "scanlines through the GPU renderer"
close_probe
echo "options: ok (default $default_size; remembered, handed over, scanlines on CPU and GPU)"
