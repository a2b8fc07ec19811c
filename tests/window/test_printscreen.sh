#!/usr/bin/env bash
# PrintScreen saves the picture as the adapter made it, 320 x 200 without
# border or scaling, under the next free number; the program never sees the key.
source "$(dirname "$0")/window_lib.sh"

start_display
echo "not a picture" >"$work/PROBE0001.PNG"
start_probe show
wait_for_line READY
wid=$(probe_window) && [ -n "$wid" ] || fail "no PROBE window"
xdotool windowfocus --sync "$wid"

xdotool key Print
# The name is reported once the file is complete.
for _ in $(seq 200); do grep -q "saved as PROBE0002.PNG" "$work/err.txt" && break; sleep 0.1; done
[ -s "$work/PROBE0002.PNG" ] || fail "no PROBE0002.PNG after PrintScreen"
[ "$(cat "$work/PROBE0001.PNG")" = "not a picture" ] || fail "PROBE0001.PNG was replaced"
[ "$(identify -format '%w %h' "$work/PROBE0002.PNG")" = "320 200" ] || fail "not 320 x 200"
expect_pixel PROBE0002.PNG 0 0 $grey "first bar, top left"
expect_pixel PROBE0002.PNG 120 100 $cyan "second bar"
expect_pixel PROBE0002.PNG 200 199 $magenta "third bar"
expect_pixel PROBE0002.PNG 311 100 $grey "last bar"
expect_pixel PROBE0002.PNG 319 100 $cyan "the last cell's mark, right edge"

xdotool key Escape
wait_for_exit
[ "$probe_status" = 0 ] || fail "probe ended with status $probe_status"
[ "$(cat "$work/out.txt")" = "READY
KEY 27" ] || fail "the program saw other keys than Esc"
echo "printscreen: ok"
