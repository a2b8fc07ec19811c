#!/usr/bin/env bash
# The front end in a real window, used as a player uses it: the notice, the
# title and its demonstration, the questions, the setup menu (black and white,
# picture moved, sound off), a name and a score slot, a starting level; then
# the game starts in its place with the settings file those answers give.
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vextron-frontend-XXXXXX")
xvfb_pid=""
program_pid=""

fail() {
  echo "FAIL: $*" >&2
  echo "pictures and files are kept in $work" >&2
  keep=1
  exit 1
}

cleanup() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    kill -TERM "$program_pid" 2>/dev/null || true
    sleep 1
    kill -KILL "$program_pid" 2>/dev/null || true
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -z "${keep:-}" ] && rm -rf "$work"
  return 0
}
trap cleanup EXIT

for tool in Xvfb xdotool xdpyinfo convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
for file in VTR1 VTR VEXTRON.DAT SCORES1.VEX SCORES2.VEX SCORES3.VEX; do
  [ -e "$build/$file" ] || fail "no $file in $build (build the programs and the data files)"
done

source "$(dirname "$0")/private_display.sh"
start_private_display "$work" || fail "Xvfb did not start"
xvfb_pid=$XVFB_PID

cp "$build"/VEXTRON.DAT "$build"/SCORES1.VEX "$build"/SCORES2.VEX "$build"/SCORES3.VEX "$work/"
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$build/VTR1" >"$work/out.txt" 2>"$work/err.txt") &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name '^VTR1$' | head -n1) || fail "no VTR1 window"

keys() { xdotool key --window "$window" --delay 500 "$@"; }

# PrintScreen saves the picture exactly as the adapter sends it; the path.
# Pressed again after a second without one (none before the first picture).
picture() {
  local before i
  before=$(ls "$work"/VTR1*.PNG 2>/dev/null | wc -l)
  for i in $(seq 50); do
    [ $((i % 10)) = 1 ] && xdotool key --window "$window" Print
    if [ "$(ls "$work"/VTR1*.PNG 2>/dev/null | wc -l)" -gt "$before" ]; then
      sleep 0.1
      ls -t "$work"/VTR1*.PNG | head -n1
      return 0
    fi
    sleep 0.1
  done
  fail "PrintScreen saved no picture"
}

pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -n1 | grep -o '#[0-9A-F]\{6\}' | tr -d '#'
}

# Pixels that are not the colour $6 (default black) in a rectangle.
lit_pixels() {
  convert "$1" -crop "$2x$3+$4+$5" +repage -depth 8 txt:- | tail -n +2 |
    grep -vc "#${6:-000000}" || true
}

# Takes pictures until `$1` (a test of $shot) holds, for at most $2 seconds.
await_picture() {
  local i
  for i in $(seq $((${2:-20} * 4))); do
    shot=$(picture)
    if eval "$1"; then return 0; fi
    sleep 0.25
  done
  return 1
}

# The notice: its banner on row 1 and the line input on row 17, on black.
await_picture '[ "$(lit_pixels "$shot" 176 8 0 128)" -gt 100 ]' ||
  fail "no line input on the notice's row 17"
[ "$(lit_pixels "$shot" 168 8 64 0)" -gt 100 ] || fail "no banner on the notice"
[ "$(pixel "$shot" 0 199)" = 000000 ] || fail "the notice is not on the black graphics screen"
keys Return

# The title: the magenta word, the grey and magenta frames, and the line
# "Press Any Key to Start " on row 11, after which keys count.
await_picture '[ "$(pixel "$shot" 319 199)" = AAAAAA ] &&
  [ "$(lit_pixels "$shot" 184 8 64 80)" -gt 100 ]' || fail "no title with 'Press Any Key to Start'"
[ "$(pixel "$shot" 40 10)" = AA00AA ] || fail "the title word's first letter is not magenta"
[ "$(pixel "$shot" 3 196)" = AA00AA ] || fail "no inner frame"

# At the end of the demonstration's pass: the prompt screen, white on magenta.
# (A picture may be taken while the screen is still being drawn: taken again.)
# A key that comes while the title is still drawn is taken away: pressed again.
prompt_screen='[ "$(pixel "$shot" 2 2)" = AA00AA ] &&
  [ "$(lit_pixels "$shot" 280 8 16 32 AA00AA)" -gt 100 ]'
for _ in $(seq 6); do
  xdotool key --window "$window" space
  await_picture "$prompt_screen" 5 && break
done
eval "$prompt_screen" || fail "no prompt screen with the setup question on row 5"

# Answers a question with each key: waits for the screen at rest, presses the
# key, and waits until the picture changes (every answer is echoed). A
# question looks at the keyboard once more after its answer and would take a
# key sent sooner.
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
answer() {
  local before key
  for key in "$@"; do
    before=$(picture)
    await_picture 'same_picture "$before" "$shot" || { before=$shot; false; }' 10 ||
      fail "the screen never came to rest before $key"
    xdotool key --window "$window" "$key"
    await_picture '! same_picture "$before" "$shot"' 10 || fail "the screen did not change after $key"
  done
}

# N to the setup question opens the menu: black and white, the picture one
# cell left, the sound off; 0 returns. The menu takes one key per choice, so
# its keys may come at once.
answer n
keys 1
await_picture '[ "$(pixel "$shot" 2 2)" = 000000 ]' 5 || fail "the menu is not black and white"
keys 3 2 0

# History no, keyboard, a name, recorded under slot 3, level 2.
answer n k
xdotool type --window "$window" --delay 500 "ace"
answer Return y 3
# The level answer hands over at once: the window may be gone before the key
# is released.
xdotool key --window "$window" 2 2>/dev/null || true

# The game replaces the front end: its window, with the settings handed over.
timeout 20 xdotool search --sync --name '^VTR$' >/dev/null || fail "the game did not start"
kill -0 "$program_pid" 2>/dev/null || fail "the game is not the front end's process"
expected=$(printf ' 0 \r\n 0 \r\n 45 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 2 \r\n 3 \r\nACE                 \r\n\x1a' | od -c)
actual=$(od -c <"$work/VEXTRONA.DAT")
[ "$actual" = "$expected" ] || fail "settings file: $(cat -A "$work/VEXTRONA.DAT")"
echo "front end as a player uses it: ok"
