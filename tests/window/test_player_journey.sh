#!/usr/bin/env bash
# A player's whole way through VEXTRON in a real window: the launcher, the
# notice, the title and the questions (a name under a score slot), then the
# game in the same process; level 1 played with the keys until the last ship
# is shot down, played again with the same setup, and back in the front end,
# where the score history shows what the score file holds.
source "$(dirname "$0")/game_window_common.sh"

for tool in Xvfb xdotool xdpyinfo import convert compare identify; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
for file in vextron VTR1 VTR VEXTRON.DAT SCORES1.VEX; do
  [ -e "$BUILD_DIR/$file" ] || fail "no $file in $BUILD_DIR (build the programs and the data files)"
done
GOLDEN_DIR=$(cd "$(dirname "$0")/golden" && pwd)
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
NAME=ACE
SLOT=3

# The player's folder is the work directory, so that the pictures saved with
# PrintScreen land where the shared helpers look for them.
export XDG_DATA_HOME="$WORK_DIR/share"
mkdir -p "$XDG_DATA_HOME"
ln -s "$WORK_DIR" "$XDG_DATA_HOME/vextron"

# --- Reading the screen: the text cells of a picture against the character
# set the programs print with, so a row reads back as the text on it.
awk '/^ *"[.X ]+",?$/ {
       line = $0; sub(/^ *"/, "", line); sub(/",?$/, "", line)
       if (length(line) != 71) next
       block = int(n / 8); n++
       for (g = 0; g < 8; g++) glyph[block * 8 + g] = glyph[block * 8 + g] substr(line, 9 * g + 1, 8)
     }
     END {
       if (n != 256) exit 1
       for (code = 126; code >= 32; code--) print glyph[code], code
     }' "$SOURCE_DIR/services/glyphs.cpp" >"$WORK_DIR/font.txt" ||
  fail "the character set was not found in services/glyphs.cpp"

# The text of row $2 of picture $1, one character a cell, "?" for a cell that
# is no printable character; pixels not of colour $3 (default black) are lit.
text_row() {
  convert "$1" -crop "320x8+0+$((8 * ($2 - 1)))" +repage -depth 8 txt:- |
    awk -v bg="#${3:-000000}" '
      FNR == NR { code[$1] = $2; next }
      /^#/ { next }
      {
        split($1, at, /[,:]/); x = at[1] + 0; y = at[2] + 0
        lit[int(x / 8), y, x % 8] = (index($0, bg " ") == 0) ? "X" : "."
      }
      END {
        text = ""
        for (c = 0; c < 40; c++) {
          key = ""
          for (y = 0; y < 8; y++) for (x = 0; x < 8; x++) key = key lit[c, y, x]
          text = text ((key in code) ? sprintf("%c", code[key]) : "?")
        }
        print text
      }' "$WORK_DIR/font.txt" -
}

# Columns $3.. of the row (1-based, as the programs place text), trailing blanks cut.
text_at() {
  local row
  row=$(text_row "$1" "$2" "${5:-000000}")
  row=${row:$(($3 - 1)):${4:-40}}
  echo "${row%"${row##*[! ]}"}"
}

# Takes pictures until text_row $1 (background $4) contains $2, for at most $3 s.
shows_text() {
  local end=$((SECONDS + $3))
  while :; do
    shot=$(picture)
    row_text=$(text_row "$shot" "$1" "${4:-000000}")
    [[ "$row_text" == *"$2"* ]] && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.3
  done
}
await_text() { shows_text "$@" || fail "row $1 never showed '$2' (last: '$row_text')"; }

# Presses key $1 until row $2 shows $3 (background $4): for a key that the
# program drops when it comes too early.
press_until_text() {
  local key=$1 i
  shift
  for i in $(seq 10); do
    xdotool key --window "$GAME_WINDOW" "$key"
    shows_text "$1" "$2" 5 "${3:-000000}" && return 0
  done
  fail "row $1 never showed '$2' after $key (last: '$row_text')"
}

# One key as a player types it. A question looks at the keyboard once more
# after its answer and would take a key already waiting, so every answer is
# followed by a wait for the next question before the next key.
answer() { xdotool key --window "$GAME_WINDOW" "$1"; }

# The window as the player sees it, captured by its id; the picture inside it
# sampled back to 320 x 200 as $WORK_DIR/$1.png. The 336 x 216 canvas is
# fitted at 4:3 with the picture 8 pixels in, moved right one cell: the
# programs' default sync position (44) is one below the adapter's standard.
window_picture() {
  local raw="$WORK_DIR/$1-window.png" crop
  import -window "$GAME_WINDOW" "$raw"
  crop=$(identify -format '%w %h' "$raw" | awk '{
    s = $1 / 336; if ($2 / 259.2 < s) s = $2 / 259.2
    w = int(336 * s + 0.5); h = int(259.2 * s + 0.5)
    printf "%dx%d+%d+%d", int(320 * w / 336 + 0.5), int(200 * h / 216 + 0.5),
      int(($1 - w) / 2) + int(16 * w / 336 + 0.5), int(($2 - h) / 2) + int(8 * h / 216 + 0.5) }')
  convert "$raw" -crop "$crop" +repage -sample '320x200!' "$WORK_DIR/$1.png"
}

# Compares the window's picture $1 with the reviewed picture of that name in the
# regions given as WxH+X+Y: pixels further apart than 10 % count, at most $2.
expect_golden() {
  local name=$1 limit=$2 region differ=0 n
  [ -e "$GOLDEN_DIR/$name.png" ] || fail "no reviewed picture tests/window/golden/$name.png"
  shift 2
  for region in "$@"; do
    convert "$WORK_DIR/$name.png" -crop "$region" +repage "$WORK_DIR/seen.png"
    convert "$GOLDEN_DIR/$name.png" -crop "$region" +repage "$WORK_DIR/reviewed.png"
    n=$(compare -metric AE -fuzz 10% "$WORK_DIR/seen.png" "$WORK_DIR/reviewed.png" null: 2>&1 ||
        true)
    [[ "$n" =~ ^[0-9]+$ ]] || fail "$name: the pictures could not be compared: $n"
    differ=$((differ + n))
  done
  [ "$differ" -le "$limit" ] ||
    fail "$name: $differ pixels differ from tests/window/golden/$name.png"
}

# The score in print form after "Score" on the game's row 1 of picture $1.
shown_score() {
  local row
  row=$(text_row "$1" 1)
  [[ "$row" =~ Score\ ?(-?[0-9]+)\  ]] || fail "no score on row 1: '$row'"
  echo "${BASH_REMATCH[1]}"
}

# The score file the game leaves after games with the scores given: the slot
# taken over by the player with the best of them at level 1, and the level's
# highest score where one of them beat the 0 of the first file.
expected_scores() {
  local best=$1 high=0 score slot
  for score in "$@"; do
    [ "$score" -gt "$best" ] && best=$score
    [ "$score" -gt "$high" ] && high=$score
  done
  for slot in 1 2 3 4 5 6 7 8 9; do
    if [ "$slot" = "$SLOT" ]; then slot_line "$NAME" "$best"; else slot_line ""; fi
  done
  if [ "$high" -gt 0 ]; then level_line "$NAME" "$high"; else level_line "" 0; fi
  for _ in 2 3 4 5 6; do level_line "" 0; done
  printf '\x1a'
}

expect_score_file() {
  expected_scores "$@" >"$WORK_DIR/expected.vex"
  cmp "$WORK_DIR/expected.vex" "$WORK_DIR/SCORES1.VEX" ||
    fail "SCORES1.VEX after scores $*: $(cat -A "$WORK_DIR/SCORES1.VEX")"
}

# Lit pixels of the reserve row, where the ships in hand are drawn.
reserve() { lit_pixels "$1" 92 11 200 179; }

# From the starting-score prompt of level 1: a score of 0, the status rows
# with the High ($1) and the name, then $2 pairs of shots.
begin_level() {
  await_text 5 "STARTING SCORE ?" 30
  type_text 0
  keys Return
  await_text 1 " High " 10
  await_text 25 "Energy 999" 10
  row_text=$(text_row "$shot" 1)
  [[ "$row_text" =~ VEXTRON\ +Score\ 0\ +High\ $1\  ]] || fail "row 1 of the level: '$row_text'"
  row_text=$(text_row "$shot" 25)
  [[ "$row_text" =~ Level\ 1\ .*\ $NAME\ .*Energy\ 999\  ]] || fail "row 25 of the level: '$row_text'"
  for _ in $(seq "$2"); do fire_pair; done
}

energy() {
  local row
  row=$(text_row "$1" 25)
  if [[ "$row" =~ Energy\ ([0-9]+)\  ]]; then echo "${BASH_REMATCH[1]}"; else echo -1; fi
}

# F9 and then the space bar: two shots of two units of energy each, each
# awaited on the screen. Tried again while the ship is being shot down or
# arriving, when keys do nothing and the energy is filled up again.
fire_pair() {
  local before
  for _ in $(seq 12); do
    before=$(energy "$(picture)")
    keys F9
    shows_energy $((before - 2)) || continue
    keys space
    shows_energy $((before - 4)) && return 0
  done
  fail "F9 and the space bar did not fire a shot each (energy $before to $shown_energy)"
}

# True once row 25 shows the energy $1 (within ten pictures).
shows_energy() {
  for _ in $(seq 10); do
    shown_energy=$(energy "$(picture)")
    [ "$shown_energy" -eq "$1" ] && return 0
  done
  return 1
}

# Holds key $1 until the ship has moved in direction $2 (-1 left, 1 right).
# Tried again while a ship is lost or arriving.
steer() {
  local from
  for _ in 1 2 3 4 5; do
    ship_now
    from=$SHIP_X
    xdotool keydown --window "$GAME_WINDOW" "$1"
    for _ in $(seq 10); do
      ship_now
      [ $(((SHIP_X - from) * $2)) -gt 0 ] && break
    done
    xdotool keyup --window "$GAME_WINDOW" "$1"
    [ $(((SHIP_X - from) * $2)) -gt 0 ] && return 0
  done
  fail "$1 did not move the ship (x $from to $SHIP_X)"
}

# Waits for the last ship to be lost: the question over the playfield. The
# targets' shots take a minute or so; a player tired of waiting then fires
# on and on, and the overheated ray costs the ships left.
await_game_over() {
  local question=" DO YOU WISH TO PLAY AGAIN - Y or N" i
  for i in $(seq 80); do
    shot=$(picture)
    row_text=$(text_row "$shot" 10)
    [[ "$row_text" == *"$question"* ]] && break
    [ "$i" -gt 30 ] && xdotool key --window "$GAME_WINDOW" --repeat 80 --delay 20 F9
    sleep 0.3
  done
  [[ "$row_text" == *"$question"* ]] || fail "no play-again question (row 10: '$row_text')"
  [ "$(reserve "$shot")" = 0 ] || fail "ships left in reserve at game over"
}

# Where the journey is, for the log of a run that fails or takes long.
step() { echo "[${SECONDS}s] $*"; }

start_display
(SDL_AUDIODRIVER=dummy exec "$BUILD_DIR/vextron" >"$WORK_DIR/journey.log" 2>&1) &
GAME_PID=$!
GAME_WINDOW=$(timeout 20 xdotool search --sync --name '^VTR1$' | head -n1) || fail "no VTR1 window"
for file in VEXTRON.DAT SCORES1.VEX SCORES2.VEX SCORES3.VEX; do
  cmp -s "$BUILD_DIR/$file" "$WORK_DIR/$file" || fail "the launcher did not give the player $file"
done

step "the front end"
# --- The front end: the notice, the title, the questions.
readonly magenta=AA00AA
await_text 17 "Hit C/R to Continue.? " 20
answer Return
await_text 11 "Press Any Key to Start" 20
# A key that comes while the title is still drawn is taken away.
press_until_text space 5 "  Monitor & Sound Setup OK - Y or N? " $magenta
answer n
await_text 5 "> MONITOR & SOUND SETUP <" 10 $magenta
answer 0
await_text 7 "  Review Score History     - Y or N? " 10 $magenta
[ "$(text_at "$shot" 5 38 1 $magenta)" = N ] || fail "Setup is not shown answered N"
answer n
await_text 9 "  Keyboard or Joystick     - K or J? " 10 $magenta
answer k
await_text 13 "  Your Name: ? " 10 $magenta
# Caps Lock is on in the front end: the name is typed in small letters.
xdotool type --window "$GAME_WINDOW" --delay 500 "${NAME,,}"
answer Return
await_text 15 "  Personal Scores Recorded - Y or N? " 10 $magenta
answer y
await_text 15 "Enter # to be Recorded Under - 1 thru 9" 10 $magenta
for slot in 1 2 3 4 5 6 7 8 9; do
  [ "$(text_at "$shot" $((slot + 4)) 9 3 $magenta)" = " $slot" ] || fail "slot $slot not listed"
done
[ "$(text_at "$shot" 21 2 40 $magenta)" = "Control - KEYBOARD" ] || fail "not the keyboard's slots"
[ "$(text_at "$shot" 23 2 40 $magenta)" = "Your Name - $NAME" ] || fail "the name is not shown"
answer $SLOT
await_text 17 "  Level - 1 thru 6? " 10 $magenta
window_picture journey_prompts
expect_golden journey_prompts 200 320x200+0+0
# The level answer hands over at once: the window may be gone before the key is released.
xdotool key --window "$GAME_WINDOW" 1 2>/dev/null || true

step "the game"
# --- The game in the front end's place: level 1 with the keys, to game over.
GAME_WINDOW=$(timeout 20 xdotool search --sync --name '^VTR$' | head -n1) || fail "the game did not start"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game is not in the launcher's process"
begin_level 0 1
steer Left -1
steer Right 1
keys Down
step "waiting for game over"
await_game_over
first=$(shown_score "$shot")
window_picture journey_game_over
# Only what stays put: the question over the playfield, the ground, the reserve
# and status rows but the energy's digits. The energy shown is the last ship's:
# 999 less two for each shot it fired, which depends on when the targets hit it.
expect_golden journey_game_over 100 292x24+0+72 320x15+0+177 256x8+0+192 40x8+280+192
last_energy=$(energy "$shot")
[ "$last_energy" -ge 0 ] && [ $(((999 - last_energy) % 2)) -eq 0 ] ||
  fail "the energy at game over reads $last_energy"
expect_score_file "$first"

step "play again, same setup"
# Play again with the same setup: the same level, the High that the game reached.
answer y
await_text 11 "   SAME SETUP AND PLAYER - Y or N ?" 5
answer y
high=0
[ "$first" -gt 0 ] && high=$first
begin_level "$high" 1
step "waiting for game over"
await_game_over
second=$(shown_score "$shot")
expect_score_file "$first" "$second"

step "play again, back to the front end"
# Play again, not the same setup: back to the front end, in the same process.
answer y
await_text 11 "   SAME SETUP AND PLAYER - Y or N ?" 5
# On a heavily loaded machine a key sent to the window can go missing: answer
# again while the game is still the program (it hands back at the first n).
for i in $(seq 60); do
  program_is VTR || break
  xdotool key --window "$GAME_WINDOW" n 2>/dev/null || true
  sleep 1
done
if ! program_is VTR1; then
  status=running
  kill -0 "$GAME_PID" 2>/dev/null || { wait "$GAME_PID" && status="exit 0" || status="exit $?"; }
  fail "the game did not hand back to the front end (the process: $status; exe: $(readlink "/proc/$GAME_PID/exe" 2>&1))"
fi
GAME_WINDOW=$(timeout 60 xdotool search --sync --name '^VTR1$' | head -n1) ||
  fail "the front end did not come back"
kill -0 "$GAME_PID" 2>/dev/null || fail "the front end is not in the launcher's process"

step "the score history"
# --- The score history: the player's best and the level's highest score.
best=$first
[ "$second" -gt "$best" ] && best=$second
await_text 17 "Hit C/R to Continue.? " 20
answer Return
await_text 11 "Press Any Key to Start" 20
press_until_text space 5 "  Monitor & Sound Setup OK - Y or N? " $magenta
answer y
await_text 7 "  Review Score History     - Y or N? " 10 $magenta
answer y
await_text 5 "> SCORE HISTORY REVIEW <" 10 $magenta
answer 4
await_text 2 "Players' Best - KEYBOARD" 10 $magenta
# The screen is whole once its last line shows.
await_text 25 "PRESS ANY KEY TO CONTINUE" 10 $magenta
label=$(text_at "$shot" $((SLOT + 4)) 1 18 $magenta)
[ "$label" = "$SLOT- $NAME" ] || fail "the player's slot reads '$label'"
printed=$best
[ "$best" -ge 0 ] && printed=" $best"
[ "$(text_at "$shot" $((SLOT + 4)) 19 7 $magenta)" = "$printed" ] ||
  fail "the player's level-1 best reads '$(text_at "$shot" $((SLOT + 4)) 19 7 $magenta)', not $best"
window_picture journey_players_best
# All but the best itself, checked above: it depends on what the shots hit.
y=$((8 * (SLOT + 3)))
expect_golden journey_players_best 200 "320x${y}+0+0" "144x8+0+$y" "120x8+200+$y" \
  "320x$((192 - y))+0+$((y + 8))"
answer space
await_text 21 "Your Choice - 1 thru 6 or 0 to Quit?" 10 $magenta
answer 1
await_text 2 "HIGHEST  SCORES" 10 $magenta
await_text 23 "PRESS ANY KEY TO CONTINUE" 10 $magenta
high_row=$(text_at "$shot" 7 1 40 $magenta)
if [ "$best" -gt 0 ]; then
  [[ "$high_row" =~ ^\ +1\ +$NAME\ +$best$ ]] || fail "level 1's highest score reads '$high_row'"
else
  [[ "$high_row" =~ ^\ +1\ +0$ ]] || fail "level 1's highest score reads '$high_row'"
fi
answer space
await_text 21 "Your Choice - 1 thru 6 or 0 to Quit?" 10 $magenta
answer 0
await_text 9 "  Keyboard or Joystick     - K or J? " 10 $magenta
[ "$(text_at "$shot" 7 38 1 $magenta)" = Y ] || fail "History is not shown answered Y"
expect_score_file "$first" "$second"
echo "a player's way through VEXTRON: ok (scores $first and $second)"
