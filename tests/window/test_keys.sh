#!/usr/bin/env bash
# Keys typed on a real keyboard reach the program: F9 through its trap, the
# cursor keys as 0 and their scan code, letters and Enter as characters, and
# a key held down repeats.
source "$(dirname "$0")/window_lib.sh"

start_display repeat
start_probe show
wait_for_line READY
wid=$(probe_window) && [ -n "$wid" ] || fail "no PROBE window"
xdotool windowfocus --sync "$wid"

xdotool key --delay 80 F9 Left Right Up Down a B Return
wait_for_line "KEY 13"
# Held until the desktop's repeat has sent five presses more (at most 10 s).
xdotool keydown Right
for _ in $(seq 100); do
  [ "$(tail -n +10 "$work/out.txt" | grep -cx "KEY 0 77" || true)" -ge 6 ] && break
  sleep 0.1
done
xdotool keyup Right
xdotool key Escape
wait_for_exit
[ "$probe_status" = 0 ] || fail "probe ended with status $probe_status"

expected="READY
TRAP 9
KEY 0 75
KEY 0 77
KEY 0 72
KEY 0 80
KEY 97
KEY 66
KEY 13"
[ "$(head -n9 "$work/out.txt")" = "$expected" ] || fail "keys read differ from: $expected"
held=$(tail -n +10 "$work/out.txt" | grep -cx "KEY 0 77" || true)
[ "$held" -ge 5 ] || fail "a held key gave $held presses, expected repeats"
[ "$(tail -n1 "$work/out.txt")" = "KEY 27" ] || fail "Esc was not the last key"
[ "$(grep -cv -e '^KEY 0 77$' <(tail -n +10 "$work/out.txt"))" = 1 ] || fail "stray keys"
echo "keys: ok ($held presses while held)"
