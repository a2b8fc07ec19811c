#!/usr/bin/env bash
# SIGTERM and SIGINT end a program as closing its window does, at every
# moment of a hand-over: before it, while the process is replaced, and in the
# program that replaced it. The probe hands over at once to a copy of itself
# that would stay 30 s; a signal is sent ever later until the sweep has
# passed the replacing program's start, and every run must end by itself,
# with status 0 (or by the signal itself before the program has begun), and
# never run on.
set -euo pipefail
# Job control: a background job of a script would otherwise ignore SIGINT
# from its fork on, and a signal landing before the probe runs would be lost.
set -m
build_dir=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
probe="$build_dir/tests/window_probe"
work=$(mktemp -d "${TMPDIR:-/tmp}/vextron-signals-XXXXXX")
pid=""
cleanup() {
  [ "$BASHPID" = "$$" ] || return 0  # only the script itself, never a child on its way to exec
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  cat "$work/out" "$work/err" >&2 2>/dev/null || true
  exit 1
}
[ -x "$probe" ] || fail "no probe at $probe"

before=0 during=0 after=0 run=0 started_in_a_row=0
delay_ms=0
while [ "$started_in_a_row" -lt 5 ]; do
  run=$((run + 1))
  [ "$run" -le 400 ] || fail "the sweep never passed the second program's start"
  signal=TERM
  [ $((run % 2)) = 0 ] && signal=INT
  # Everything forked is made before the probe starts: bash can lose track of
  # a background job's status when command substitutions run meanwhile.
  printf -v pause '0.%03d' "$delay_ms"
  # A run killed before its output is opened must not show the last one's.
  rm -f "$work/out" "$work/err"
  env --chdir="$work" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    PROBE_LINGER=1 "$probe" chain >"$work/out" 2>"$work/err" &
  pid=$!
  sleep "$pause"
  kill -"$signal" "$pid"
  ended=""
  for ((tries = 0; tries < 50; tries++)); do
    if ! kill -0 "$pid" 2>/dev/null; then ended=yes; break; fi
    sleep 0.1
  done
  [ -n "$ended" ] || fail "run $run: SIG$signal after $delay_ms ms was dropped: the program ran on"
  status=0
  wait "$pid" || status=$?
  pid=""
  # Before the program blocks the signals (still in the shell or the loader)
  # the signal's default action ends it, which is just as well.
  if [ "$status" != 0 ]; then
    expected=$([ "$signal" = INT ] && echo 130 || echo 143)
    [ "$status" = "$expected" ] && [ ! -s "$work/out" ] ||
      fail "run $run: SIG$signal after $delay_ms ms gave status $status"
  fi
  ! grep -qs TIMEOUT "$work/out" || fail "run $run: the second program ran to its end"
  if grep -qs "^PROBE START" "$work/out"; then
    after=$((after + 1)) started_in_a_row=$((started_in_a_row + 1))
  elif grep -qs "^PROBE CHAIN" "$work/out"; then
    during=$((during + 1)) started_in_a_row=0
  else
    before=$((before + 1)) started_in_a_row=0
  fi
  delay_ms=$((delay_ms + 2))
done
echo "signals: $run runs, $before before the hand-over, $during during it, $after after it"
[ "$during" -gt 0 ] || fail "no signal landed inside the hand-over"
echo "signals: ok"
