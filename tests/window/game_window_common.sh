# Shared steps of the game's real-window tests: an X display of our own, a
# directory with the data files and a settings file, the game started in it,
# keys typed into its window, and the exact pictures it saves on PrintScreen.
# Sourced by tests/window/test_game_*.sh with the build directory as $1.
set -euo pipefail

BUILD_DIR=$(cd "$1" && pwd)
WORK_DIR=$(mktemp -d /tmp/vextron-game-window-XXXXXX)
XVFB_PID=""
GAME_PID=""

fail() {
  echo "FAIL: $*" >&2
  echo "pictures and files are kept in $WORK_DIR" >&2
  # A mark, not a variable: a failure inside $(...) keeps the folder too.
  touch "$WORK_DIR/.keep"
  exit 1
}

cleanup() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill -TERM "$GAME_PID" 2>/dev/null || true
    sleep 1
    kill -KILL "$GAME_PID" 2>/dev/null || true
  fi
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -e "$WORK_DIR/.keep" ] || rm -rf "$WORK_DIR"
  return 0
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/private_display.sh"
start_display() { start_private_display "$WORK_DIR" || fail "no X display could be started"; }

# The data files of the build, and the settings file the front end would write:
# shift, monitor, control mode, sound, record, level, slot, name.
prepare_game_dir() {
  local file
  for file in VEXTRON.DAT SCORES1.VEX SCORES2.VEX SCORES3.VEX; do
    cp "$BUILD_DIR/$file" "$WORK_DIR/"
  done
  local name="$8"
  [ -n "$name" ] && name=$(printf '%-20s' "$name")
  printf ' 0 \r\n %d \r\n %d \r\n %d \r\n %d \r\n %d \r\n %d \r\n %d \r\n %d \r\n%s\r\n\x1a' \
    "$2" "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$name" >"$WORK_DIR/VEXTRONA.DAT"
}

# Runs the game from the work directory, silently, and waits for its window.
start_game() {
  (cd "$WORK_DIR" && SDL_AUDIODRIVER=dummy exec "$BUILD_DIR/VTR" >"$WORK_DIR/game.log" 2>&1) &
  GAME_PID=$!
  GAME_WINDOW=$(find_window '^VTR$') || fail "no game window"
}

# Waits up to $1 seconds for the command after it to succeed.
within() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Polls the game's pictures until `$1` (a test of the picture in $shot)
# holds, for at most $3 seconds (30); fails with `$2` otherwise.
wait_for() {
  local end=$((SECONDS + ${3:-30}))
  while :; do
    shot=$(picture)
    eval "$1" && return 0
    [ "$SECONDS" -lt "$end" ] || fail "$2"
    sleep 0.25
  done
}

# The id of the window named $1 once it shows, looked for every 50 ms
# (xdotool's own --sync looks every half second), for at most $2 s (20).
find_window() {
  local id end=$((SECONDS + ${2:-20}))
  while [ "$SECONDS" -lt "$end" ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.05
  done
  return 1
}

keys() { xdotool key --window "$GAME_WINDOW" --delay 60 "$@"; }
type_text() { xdotool type --window "$GAME_WINDOW" --delay 60 "$1"; }

# A screenshot of the whole display, kept for whoever looks into a failure.
screenshot() { import -window root "$WORK_DIR/$1.png"; }

# PrintScreen: the game saves its exact 320 x 200 picture; prints its path.
# Pressed again after a second without one: a window just mapped may not
# have shown its first picture yet, and before that there is none to save.
picture() {
  local before after i
  before=$(ls "$WORK_DIR"/VTR*.PNG 2>/dev/null | wc -l)
  for i in $(seq 50); do
    [ $((i % 10)) = 1 ] && keys Print
    after=$(ls "$WORK_DIR"/VTR*.PNG 2>/dev/null | wc -l)
    if [ "$after" -gt "$before" ]; then
      sleep 0.1
      ls -t "$WORK_DIR"/VTR*.PNG | head -1
      return 0
    fi
    sleep 0.1
  done
  fail "PrintScreen saved no picture"
}

# The colour of one pixel of a picture, as six hex digits.
pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}' | tr -d '#'
}

# Pixels that are not black inside a rectangle of a picture.
lit_pixels() {
  convert "$1" -crop "$2x$3+$4+$5" +repage -depth 8 txt:- | tail -n +2 | grep -vc '#000000' || true
}

# The leftmost lit column of the ship's line (y 167..175, x 3..291), or -1.
ship_left() {
  local x
  x=$(convert "$1" -crop 289x9+3+167 +repage -depth 8 txt:- | tail -n +2 | grep -v '#000000' |
      cut -d, -f1 | sort -n | head -1 || true)
  [ -n "$x" ] && echo $((x + 3)) || echo -1
}

# Score file lines as the game writes them: a quoted 20-character name, then
# six-character score fields (a blank or minus sign, the digits, blanks).
score_field() { if [ "$1" -lt 0 ]; then printf '%-6s' "$1"; else printf '%-6s' " $1"; fi; }
slot_line() {
  local name=$1 level
  shift
  printf '"%-20s' "$name"
  for level in 1 2 3 4 5 6; do score_field "${1:-0}"; shift || true; done
  printf ' "\r\n'
}
level_line() { printf '"%-20s%s"\r\n' "$1" "$(score_field "$2")"; }

# Text across row $2 (1-based) of a picture: more lit pixels than sprites or
# shot lines crossing the row can light.
row_has_text() { [ "$(lit_pixels "$1" 288 8 8 $((($2 - 1) * 8)))" -gt 150 ]; }

# The play-again question on row 10.
game_over_shown() { row_has_text "$1" 10; }

# Where the ship is now, in SHIP_X and SHIP_PICTURE; status 2 when the game is
# over instead. A picture can be shown between the ship's erase and its redraw
# within a pass; such a picture is taken again.
ship_or_over() {
  local i x
  for i in $(seq 10); do
    SHIP_PICTURE=$(picture)
    x=$(ship_left "$SHIP_PICTURE")
    [ "$x" -ge 0 ] && { SHIP_X=$x; return 0; }
    game_over_shown "$SHIP_PICTURE" && return 2
  done
  fail "no ship on its line in ten pictures"
}

# Where the ship is now, while the game goes on.
ship_now() { ship_or_over || fail "the game ended while the ship was looked for"; }

# True while the process started as GAME_PID runs the program named $1.
# A program rebuilt while it runs reads as "NAME (deleted)".
program_is() {
  local exe
  exe=$(readlink "/proc/$GAME_PID/exe" 2>/dev/null) || return 1
  [ "$(basename "${exe% (deleted)}")" = "$1" ]
}
