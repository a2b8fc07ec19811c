#!/usr/bin/env bash
# How a program ends in the window: a failed service keeps its message up
# until a key, then ends with status 1; a hand-over replaces the process with
# the other program, found beside this one, and hands it the emulated locks.
source "$(dirname "$0")/window_lib.sh"

start_display

start_probe error
wid=$(probe_window) && [ -n "$wid" ] || fail "no PROBE window for the error report"
for _ in $(seq 200); do
  grep -q "^PROBE: File not found" "$work/err.txt" && break
  sleep 0.1
done
grep -q "^PROBE: File not found" "$work/err.txt" || fail "no error report on standard error"
# Two seconds after the report the program must still be waiting.
sleep 2
kill -0 "$probe_pid" 2>/dev/null || fail "the error report did not wait for a key"
xdotool windowfocus --sync "$wid"
xdotool key space
wait_for_exit 20
[ "$probe_status" = 1 ] || fail "a failed program ended with status $probe_status"

start_probe chain
wait_for_exit 20
[ "$probe_status" = 0 ] || fail "the chained program ended with status $probe_status"
chain_pid=$(awk '/^PROBE CHAIN/ {print $3}' "$work/out.txt")
start_pid=$(awk '/^PROBE START/ {print $3}' "$work/out.txt")
[ -n "$chain_pid" ] && [ -n "$start_pid" ] || fail "the hand-over did not start the program"
[ "$chain_pid" = "$start_pid" ] || fail "the program ran as a new process, not in place"
# The emulated locks as the program left them, not the desktop's.
chain_locks=$(awk '/^PROBE CHAIN/ {print $5}' "$work/out.txt")
start_locks=$(awk '/^PROBE START/ {print $5}' "$work/out.txt")
[ "$chain_locks" = "$start_locks" ] ||
  fail "the locks were not handed over: $chain_locks before, $start_locks after"

# A record the program did not write is no record: the desktop's locks.
: >"$work/out.txt"; : >"$work/err.txt"
start_probe start
wait_for_exit 20
desktop_locks=$(awk '/^PROBE START/ {print $5}' "$work/out.txt")
[ -n "$desktop_locks" ] && [ "$desktop_locks" != "$chain_locks" ] ||
  { cat "$work/err.txt"; fail "a plain start has the locks $desktop_locks"; }
: >"$work/out.txt"; : >"$work/err.txt"
VEXTRON_HANDOVER="caps=$((chain_locks >> 6 & 1)) num=$((chain_locks >> 5 & 1)) " start_probe start
wait_for_exit 20
spoofed_locks=$(awk '/^PROBE START/ {print $5}' "$work/out.txt")
[ "$spoofed_locks" = "$desktop_locks" ] || fail "a malformed record was taken: $spoofed_locks"
echo "endings: ok"
