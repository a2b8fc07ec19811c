#!/usr/bin/env bash
# The picture in a real window: four bars in palette 1 on blue, shifted one
# cell right, at 4:3 in the border strip; then the window resized so that the
# canvas is letterboxed.
source "$(dirname "$0")/window_lib.sh"

start_display
start_probe show
wait_for_line READY
wid=$(probe_window) && [ -n "$wid" ] || fail "no PROBE window"
sleep 1

check_picture() {  # image what
  # The border: the standard left strip, and the cell the shift uncovered.
  expect_canvas "$1" 0 108 $blue "$2: left border"
  expect_canvas "$1" 4 108 $blue "$2: left border"
  expect_canvas "$1" 12 108 $blue "$2: strip uncovered by the shift"
  expect_canvas "$1" 168 2 $blue "$2: top border"
  expect_canvas "$1" 168 213 $blue "$2: bottom border"
  # The bars, 16 canvas pixels in; the last one reaches the right edge.
  expect_canvas "$1" 20 108 $grey "$2: first bar's left end"
  expect_canvas "$1" 56 12 $grey "$2: first bar"
  expect_canvas "$1" 136 108 $cyan "$2: second bar"
  expect_canvas "$1" 216 200 $magenta "$2: third bar"
  expect_canvas "$1" 296 108 $grey "$2: fourth bar"
  expect_canvas "$1" 335 108 $grey "$2: fourth bar at the right edge"
}

measure_window "$wid"
screenshot first.png
check_picture first.png "opening size ${win_w}x${win_h}"

# A wide window: the canvas keeps its shape, black bars left and right.
xdotool windowsize "$wid" 1000 500
sleep 1
measure_window "$wid"
[ "$win_w" = 1000 ] && [ "$win_h" = 500 ] || fail "window not resized: ${win_w}x${win_h}"
screenshot wide.png
check_picture wide.png "1000x500"
expect_pixel wide.png $((win_x + dest_x - 4)) $((win_y + 250)) $black "letterbox left"
expect_pixel wide.png $((win_x + dest_x + dest_w + 3)) $((win_y + 250)) $black "letterbox right"
expect_pixel wide.png $((win_x + dest_x + 2)) $((win_y + 250)) $blue "canvas starts after the letterbox"

xdotool key --window "$wid" Escape
wait_for_exit
[ "$probe_status" = 0 ] || fail "probe ended with status $probe_status"
echo "display: ok (${dest_w}x${dest_h} at $dest_x,$dest_y in 1000x500)"
