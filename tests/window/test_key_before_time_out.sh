#!/usr/bin/env bash
# A key aimed at a question's last moments in a real window: the setup
# question left alone until 10 ms after its time-out gives the title again,
# and one pressed 10 ms before its time-out answers it (the next question
# follows). The moment of the time-out is the question's last picture plus
# the polls it counts, in emulated time; the trace gives wall against
# emulated time, so the key is aimed on the wall clock and its real arrival
# read back. Prints the margins seen. VEXTRON_KEY_BEFORE moves the second
# key (microseconds from the time-out; 10000 must fail).
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vextron-time-out-XXXXXX")
xvfb_pid=""
program_pid=""

fail() {
  echo "FAIL: $*" >&2
  echo "the trace is kept in $work" >&2
  keep=1
  exit 1
}

cleanup() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    kill -TERM "$program_pid" 2>/dev/null || true
    sleep 0.5
    kill -KILL "$program_pid" 2>/dev/null || true
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -z "${keep:-}" ] && rm -rf "$work"
  return 0
}
trap cleanup EXIT

for tool in Xvfb xdotool xdpyinfo python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
for file in VTR1 VEXTRON.DAT SCORES1.VEX SCORES2.VEX SCORES3.VEX; do
  [ -e "$build/$file" ] || fail "no $file in $build (build the programs and the data files)"
done

# The setup question drawn.
question_picture=4ab92e869431cd6c
# From the question's picture to the poll that sets its time-out flag:
# 18 998 empty polls of 550 us (a key read, the cursor placed, an empty echo).
# A picture's moment is where the pacer's step that drew it ended, so the
# question's first poll began at most a step before it: the moment taken
# here is late by up to that, and the aims early by as much.
to_time_out=10448900

source "$here/private_display.sh"
start_private_display "$work" || fail "Xvfb did not start"
xvfb_pid=$XVFB_PID

trace=$work/trace.txt
cp "$build"/VEXTRON.DAT "$build"/SCORES1.VEX "$build"/SCORES2.VEX "$build"/SCORES3.VEX "$work/"
(cd "$work" && SDL_AUDIODRIVER=dummy VEXTRON_TRACE="$trace" exec "$build/VTR1" \
  >"$work/out.txt" 2>"$work/err.txt") &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name '^VTR1$' | head -n1) || fail "no VTR1 window"
xdotool windowfocus --sync "$window" || true
start=$(awk '$1 == "start" {print $2; exit}' "$trace")

# Pictures traced after line $1. An answer shows two (its echo, then the
# next question) and the screen rests; the title after a time-out shows many.
pictures_since() { awk -v from="$1" 'NR > from && $1 == "picture"' "$trace" | wc -l; }

# Presses $1 until the prompt screen's picture comes after the key (at most
# $2 tries, 2 s apart); leaves the picture's line number in question_line.
await_question() {
  local i from
  for i in $(seq "$2"); do
    from=$(wc -l <"$trace")
    xdotool key --window "$window" "$1"
    for _ in $(seq 20); do
      question_line=$(awk -v from="$from" -v sum="$question_picture" \
        'NR > from && $1 == "picture" && $4 == sum {print NR; exit}' "$trace")
      [ -n "$question_line" ] && return 0
      sleep 0.1
    done
  done
  fail "the setup question never came"
}

# Aims the key Y at $1 us of emulated time from the time-out (negative:
# before it) of the question pictured on line $question_line; sets
# arrival_margin (the key's emulated moment less the time-out's), aim_error
# (its wall arrival less the aim) and next_line (the key's line).
aim_key() {
  local wall emulated time_out aim key_line key_wall key_emulated
  # A picture's emulated moment is where its step ended; a key's is where
  # it arrived: wall against emulated time from the key that opened the screen.
  read -r wall emulated < <(awk -v n="$question_line" \
    'NR < n && $1 == "key" {w = $2; e = $3} END {print w, e}' "$trace")
  time_out=$(($(awk -v n="$question_line" 'NR == n {print $3}' "$trace") + to_time_out))
  aim=$((time_out + $1 + wall - emulated))
  sleep 1
  python3 "$here/key_at.py" y $((start + aim)) >/dev/null || fail "the key could not be sent"
  for _ in $(seq 30); do
    key_line=$(awk -v n="$question_line" 'NR > n && $1 == "text" && $4 == "y" {print NR; exit}' "$trace")
    [ -n "$key_line" ] && break
    sleep 0.1
  done
  [ -n "$key_line" ] || fail "the key never arrived"
  read -r key_wall key_emulated < <(awk -v n="$key_line" 'NR == n {print $2, $3}' "$trace")
  arrival_margin=$((key_emulated - time_out))
  aim_error=$((key_wall - aim))
  next_line=$key_line
}

# The notice, then the title; a key while the title is drawn is taken away.
sleep 1
xdotool key --window "$window" Return
sleep 2
await_question space 8

# 10 ms after: the question runs out, the title comes back.
aim_key 10000
after_margin=$arrival_margin after_error=$aim_error
sleep 1.5
[ "$(pictures_since "$next_line")" -gt 2 ] ||
  fail "a key ${after_margin} us after the time-out answered the question"

# Back at the question; 10 ms before: it is answered.
await_question space 8
aim_key "${VEXTRON_KEY_BEFORE:--10000}"
before_margin=$arrival_margin before_error=$aim_error
sleep 1.5
[ "$(pictures_since "$next_line")" -le 2 ] ||
  fail "a key ${before_margin} us from the time-out did not answer the question"

echo "key before: ${before_margin} us from the time-out (arrived ${before_error} us from its aim)"
echo "key after: delivered ${after_margin} us after the time-out, while the title was drawn (arrived ${after_error} us from its aim)"
