#!/usr/bin/env bash
# The paused machine in a real window: Pause pauses and the next key goes on
# without reaching the program; another window taking the focus pauses too,
# the focus coming back does not go on by itself, a click does. While paused
# the title says so and a mark shows in the border strip above the picture;
# a termination signal still ends it.
source "$(dirname "$0")/window_lib.sh"

start_display
start_probe show
wait_for_line READY
wid=$(probe_window) && [ -n "$wid" ] || fail "no PROBE window"
xdotool windowfocus --sync "$wid"
measure_window "$wid"

# Waits until the probe's window has the title $1 (a pattern), at most 10 s.
await_title() {
  for _ in $(seq 100); do
    [[ "$(xdotool getwindowname "$wid")" =~ $1 ]] && return 0
    sleep 0.1
  done
  fail "the title is '$(xdotool getwindowname "$wid")', expected $1"
}
paused='^PROBE - paused'

# The mark's first bar: picture pixels 3..4 of rows 1..6 of the top strip.
# (awaited: the first picture may not be on the screen yet)
await_canvas running.png 3 3 $blue "running: no mark"

xdotool key Pause
await_title "$paused"
await_canvas paused.png 3 3 $grey "paused: the mark"
expect_canvas paused.png 40 40 $grey "paused: the picture stays"
xdotool key a
await_title '^PROBE$'
await_canvas resumed.png 3 3 $blue "going on: the mark goes"
xdotool key b
wait_for_line "KEY 98"
grep -qx "KEY 97" "$work/out.txt" && fail "the key that went on reached the program"

# Another window takes the focus.
xmessage -name other -geometry +0+0 "another window" &
other_pid=$!
other=$(timeout 20 xdotool search --sync --onlyvisible --name '^other$' | head -n1)
[ -n "$other" ] || fail "no second window"
xdotool windowfocus --sync "$other"
await_title "$paused"
xdotool windowfocus --sync "$wid"
# The focus is back; the machine stays paused until the player acts.
sleep 1
[[ "$(xdotool getwindowname "$wid")" =~ $paused ]] || fail "the focus coming back went on"
read -r cx cy < <(canvas_point 160 100)
xdotool mousemove --sync "$cx" "$cy" click 1
await_title '^PROBE$'
xdotool key c
wait_for_line "KEY 99"
kill "$other_pid" 2>/dev/null || true

# A termination signal still ends a paused program, as closing its window does.
xdotool key Pause
await_title "$paused"
kill -TERM "$probe_pid"
wait_for_exit 10
[ "$probe_status" = 0 ] || fail "probe ended with status $probe_status"
expected="READY
KEY 98
KEY 99"
[ "$(cat "$work/out.txt")" = "$expected" ] || fail "keys read differ from: $expected"
echo "pause: ok"
