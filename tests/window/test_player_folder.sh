#!/usr/bin/env bash
# The player's folder with two copies at once: launchers started together set
# the folder up once and only one of them runs; a second copy says that
# VEXTRON is already running and changes nothing; the lock outlives the
# hand-over; what killed writers left behind is swept away at the next start.
set -euo pipefail
build_dir=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
launcher="$build_dir/vextron"
probe="$build_dir/tests/window_probe"
home=$(mktemp -d "${TMPDIR:-/tmp}/vextron-folder-XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
busy="VEXTRON is already running in"

# Waits until file $1 has a line matching $2 (at most 10 s).
await_line() {
  for ((tries = 0; tries < 100; tries++)); do
    if grep -q -- "$2" "$1" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits for process $1 to end (at most 10 s) and sets ended_status.
await_end() {
  for ((tries = 0; tries < 100; tries++)); do
    if ! kill -0 "$1" 2>/dev/null; then
      ended_status=0
      wait "$1" || ended_status=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Two launchers at once on a new folder: one runs, the other ends with status
# 1 and the message, and the folder holds whole files and nothing else.
for try in 1 2 3 4 5; do
  share="$home/share$try"
  # Waits below must not see the last try's messages.
  rm -f "$home/err1" "$home/err2"
  XDG_DATA_HOME="$share" "$launcher" >"$home/out1" 2>"$home/err1" &
  first=$!
  XDG_DATA_HOME="$share" "$launcher" >"$home/out2" 2>"$home/err2" &
  second=$!
  pids=("$first" "$second")
  for ((tries = 0; tries < 100; tries++)); do
    if grep -q "$busy" "$home/err1" "$home/err2" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if grep -q "$busy" "$home/err1"; then loser=$first winner=$second; else loser=$second winner=$first; fi
  grep -q "$busy" "$home/err1" "$home/err2" ||
    fail "try $try: no copy said VEXTRON is running: $(cat "$home/err1" "$home/err2")"
  # The message stays in the window until a key or the desktop ends it.
  kill -TERM "$loser"
  await_end "$loser" || fail "try $try: the second copy did not end"
  [ "$ended_status" = 1 ] || fail "try $try: the second copy ended with status $ended_status"
  kill -0 "$winner" 2>/dev/null || fail "try $try: the first copy did not keep running"
  # Its launcher may still be setting the folder up: end the front end, not that.
  for ((tries = 0; tries < 100; tries++)); do
    [[ "$(readlink "/proc/$winner/exe")" == */VTR1 ]] && break
    sleep 0.1
  done
  kill -TERM "$winner"
  await_end "$winner" || fail "try $try: the first copy did not end"
  pids=()
  data="$share/vextron"
  [ "$(cd "$data" && ls -A | tr '\n' ' ')" = ".vextron-folder SCORES1.VEX SCORES2.VEX SCORES3.VEX VEXTRON.DAT " ] ||
    fail "try $try: the folder holds $(ls -A "$data")"
  cmp -s "$data/VEXTRON.DAT" "$build_dir/VEXTRON.DAT" || fail "try $try: the sprite file"
  for n in 1 2 3; do
    cmp -s "$data/SCORES$n.VEX" "$build_dir/SCORES$n.VEX" || fail "try $try: SCORES$n.VEX"
  done
done

# A second copy changes nothing, even an old sprite file of the running one.
data="$home/share1/vextron"
printf 'older pictures\r\n' >"$data/VEXTRON.DAT"
exec 9<"$data"
flock -n 9 || fail "the folder's lock is free once both copies ended"
XDG_DATA_HOME="$home/share1" "$launcher" >/dev/null 2>"$home/err" &
pids=($!)
await_line "$home/err" "$busy" || fail "a copy beside a running session did not say so"
kill -TERM "${pids[0]}"
await_end "${pids[0]}" || fail "the second copy did not end"
[ "$ended_status" = 1 ] || fail "the second copy ended with status $ended_status"
[ "$(cat "$data/VEXTRON.DAT")" = $'older pictures\r' ] || fail "the second copy changed a file"

# The session's lock passes to the program that replaces the first one.
(cd "$data" && VEXTRON_FOLDER_LOCK=9 exec "$probe" chain >"$home/out" 2>"$home/err") &
pids=($!)
await_end "${pids[0]}" || fail "the chained probe did not end"
[ "$ended_status" = 0 ] || fail "the chain ended with status $ended_status: $(cat "$home/err")"
grep -q "^PROBE START" "$home/out" || fail "the chained program did not start"
exec 9>&-

# Temporary files of killed writers go at the next start, other files stay.
for name in .SCORES1.VEX.tmp-999999-0 .VEXTRONA.DAT.tmp-12-3 .VEXTRON.DAT.tmp-77-0; do
  printf 'half' >"$data/$name"
done
for name in .notes.tmp-x .notes.txt.tmp-123-4; do printf 'mine' >"$data/$name"; done
XDG_DATA_HOME="$home/share1" "$launcher" >/dev/null 2>&1 &
pids=($!)
for ((tries = 0; tries < 100; tries++)); do
  [ -e "$data/.SCORES1.VEX.tmp-999999-0" ] || break
  sleep 0.1
done
kill -TERM "${pids[0]}"
await_end "${pids[0]}" || fail "the launcher did not end"
pids=()
leftover=$(cd "$data" && ls -A | grep 'tmp' | tr '\n' ' ')
[ "$leftover" = ".notes.tmp-x .notes.txt.tmp-123-4 " ] || fail "left after the start: $leftover"
echo "player folder: ok"
