#!/usr/bin/env bash
# The picture in a real window: four bars in palette 1 on blue, its last cell
# marked, shifted one cell right, at 4:3 in the border strip; moved as far
# right as the setup menu goes and back to the standard place, whole each
# time; then the window resized so that the canvas is letterboxed.
source "$(dirname "$0")/window_lib.sh"

start_display
start_probe show
wait_for_line READY
wid=$(probe_window) && [ -n "$wid" ] || fail "no PROBE window"
xdotool windowfocus --sync "$wid"

check_picture() {  # image what shift-register
  # The picture starts 8 canvas pixels in at the standard 45, a cell further
  # right for each unit below; the canvas widens so that it stays whole.
  local x0=$((8 + (45 - $3) * 8))
  # The border: the standard left strip, and the cells the shift uncovered.
  expect_canvas "$1" 0 108 $blue "$2: left border"
  expect_canvas "$1" $((x0 - 4)) 108 $blue "$2: left strip, up to the picture"
  expect_canvas "$1" $((canvas_w / 2)) 2 $blue "$2: top border"
  expect_canvas "$1" $((canvas_w / 2)) 213 $blue "$2: bottom border"
  expect_canvas "$1" $((x0 + 4)) 108 $grey "$2: first bar's left end"
  expect_canvas "$1" $((x0 + 40)) 12 $grey "$2: first bar"
  expect_canvas "$1" $((x0 + 120)) 108 $cyan "$2: second bar"
  expect_canvas "$1" $((x0 + 200)) 200 $magenta "$2: third bar"
  expect_canvas "$1" $((x0 + 280)) 108 $grey "$2: fourth bar"
  # The mark of the last cell, all of it: nothing is cut on the right.
  expect_canvas "$1" $((x0 + 313)) 108 $cyan "$2: the right edge's mark"
  expect_canvas "$1" $((x0 + 319)) 108 $cyan "$2: the picture's last column"
  if [ $((x0 + 320)) -lt "$canvas_w" ]; then
    expect_canvas "$1" $((canvas_w - 1)) 108 $blue "$2: right border"
  fi
}

# The setup menu's keys: "4" moves the picture a cell right, "3" a cell left.
move_to() {  # shift-register key...
  local register=$1
  shift
  xdotool key --window "$wid" --delay 100 "$@"
  wait_for_line "SHIFT $register"
  canvas_w=$((336 + (register < 44 ? (44 - register) * 8 : 0)))
  measure_window "$wid"
  # The new place's left strip, the moment it shows.
  await_canvas "shift$register.png" $((4 + (45 - register) * 8)) 108 $blue "shift $register shown"
  await_canvas "shift$register.png" $((12 + (45 - register) * 8)) 108 $grey "shift $register shown"
}

measure_window "$wid"
await_canvas first.png 20 108 $grey "the picture shown"
check_picture first.png "opening size ${win_w}x${win_h}" 44

# As far right as the menu goes: the canvas is wider, so above and below it
# the window is black again, nothing left of the taller canvas.
move_to 40 4 4 4 4
check_picture shift40.png "shift 40" 40
expect_pixel shift40.png $((win_x + win_w / 2)) $((win_y + dest_y / 2)) $black "letterbox above"
expect_pixel shift40.png $((win_x + win_w / 2)) $((win_y + win_h - 1 - dest_y / 2)) $black \
  "letterbox below"
move_to 45 3 3 3 3 3
check_picture shift45.png "shift 45" 45
move_to 44 4
check_picture shift44.png "shift 44 again" 44

# A wide window: the canvas keeps its shape, black bars left and right.
# Checked again on fresh screenshots until the picture is drawn at the new size.
wide_window() {
  measure_window "$wid"
  [ "$win_w" = 1000 ] && [ "$win_h" = 500 ] || fail "window not resized: ${win_w}x${win_h}"
  screenshot wide.png
  check_picture wide.png "1000x500" 44
  expect_pixel wide.png $((win_x + dest_x - 4)) $((win_y + 250)) $black "letterbox left"
  expect_pixel wide.png $((win_x + dest_x + dest_w + 3)) $((win_y + 250)) $black "letterbox right"
  expect_pixel wide.png $((win_x + dest_x + 2)) $((win_y + 250)) $blue "canvas starts after the letterbox"
}
xdotool windowsize "$wid" 1000 500
await_screen wide_window

# Typed as a keyboard types (the window has the focus): the probe may be gone
# by the key's release, which a key sent to its window would then fail on.
xdotool key Escape
wait_for_exit
[ "$probe_status" = 0 ] || fail "probe ended with status $probe_status"
echo "display: ok (${dest_w}x${dest_h} at $dest_x,$dest_y in 1000x500)"
