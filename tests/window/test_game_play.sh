#!/usr/bin/env bash
# The game in a real window: the loading screen, the starting-score prompt,
# the whole playfield, and the ship flown left and right with the keys.
source "$(dirname "$0")/game_window_common.sh"

start_display
prepare_game_dir 44 1 1 1 0 1 0 "PILOT"
start_game

# The loading screen lasts under a second: its text, and no frame yet.
for i in $(seq 20); do
  shot=$(picture)
  [ "$(lit_pixels "$shot" 184 8 56 80)" -gt 100 ] && break
  [ "$(pixel "$shot" 319 100)" = 000000 ] || fail "the playfield came without a loading screen"
done
screenshot loading
[ "$(lit_pixels "$shot" 184 8 56 80)" -gt 100 ] || fail "no loading text on row 11"
[ "$(pixel "$shot" 319 100)" = 000000 ] || fail "the frame is drawn during loading"

# The prompt on row 5, over the playfield with its frame and thermometer.
for i in $(seq 40); do
  shot=$(picture)
  [ "$(lit_pixels "$shot" 136 8 72 32)" -gt 100 ] && break
  sleep 0.25
done
screenshot prompt
[ "$(lit_pixels "$shot" 136 8 72 32)" -gt 100 ] || fail "no starting-score prompt"
[ "$(pixel "$shot" 319 100)" = AA00AA ] || fail "no frame at the right edge"
[ "$(pixel "$shot" 301 156)" = AA00AA ] || fail "no thermometer bulb"
[ "$(ship_left "$shot")" = -1 ] || fail "the ship shows before the first pass"

# The strip between the two left frame lines shows the background: black
# unless a ship's explosion flashes it; such a picture is taken again.
calm() { [ "$(pixel "$1" 1 100)" = 000000 ]; }
# Waits until the ship rests (two calm pictures half a second apart show it in
# the same place) where `$1` (a test of SHIP_X) holds: status 0; 1 if it never
# does, 2 when the game is over first.
rest_where() {
  local i x
  for i in $(seq 40); do
    ship_or_over || return 2
    x=$SHIP_X
    sleep 0.5
    ship_or_over || return 2
    if [ "$SHIP_X" = "$x" ] && calm "$SHIP_PICTURE" && eval "$1"; then return 0; fi
  done
  return 1
}

# One level flown: the starting score; once the ship is in play, a few taps of
# Left: the ship speeds up leftwards and coasts into the left bound, where at
# level 1 no target can hit it. A ship lost on the way is replaced at the same
# place and coasts on; status 2 when all three are lost before the end. (Keys
# pressed before the first pass go to the keyboard buffer, as the controls are
# not yet on.)
fly_level() {
  local status=0
  type_text 1000
  keys Return
  ship_or_over || return 2
  keys Left Left Left Left
  for i in $(seq 40); do
    ship_or_over || return 2
    calm "$SHIP_PICTURE" && break
    sleep 0.25
  done
  shot=$SHIP_PICTURE
  screenshot playfield
  calm "$shot" || fail "the playfield keeps flashing"
  # (a shot of kind 6 may cross the row: two lines of 8 pixels)
  [ "$(lit_pixels "$shot" 208 8 72 32)" -le 16 ] || fail "the prompt was not erased"

  rest_where '[ "$SHIP_X" -le 10 ]' || status=$?
  [ "$status" -eq 1 ] && fail "Left did not take the ship to the left bound"
  [ "$status" -eq 2 ] && return 2
  screenshot flown_left
  left_bound=$SHIP_X

  # One tap of Right, then Down: it moves right from the bound and comes to
  # rest (without Down it would coast on to the right bound).
  keys Right
  for _ in $(seq 20); do
    ship_or_over || return 2
    [ "$SHIP_X" -gt $((left_bound + 3)) ] && break
  done
  keys Down
  rest_where '[ "$SHIP_X" -gt $((left_bound + 3)) ] && [ "$SHIP_X" -lt 200 ]' || status=$?
  [ "$status" -eq 1 ] && fail "Right and Down did not move the ship away from the left bound and stop it"
  [ "$status" -eq 2 ] && return 2
  screenshot flown_right
}

# Waits for text on a row (1-based), taking a picture every half second.
await_row() {
  local i
  for i in $(seq 40); do
    shot=$(picture)
    row_has_text "$shot" "$1" && return 0
    sleep 0.5
  done
  return 1
}

# The targets shoot at random: three ships all lost on the way is rare but
# possible, and then the same level is flown again.
for game in 1 2 3; do
  status=0
  fly_level || status=$?
  [ "$status" -eq 0 ] && break
  [ "$game" -eq 3 ] && fail "three games in a row ended before the ship was flown"
  echo "game $game ended before the ship was flown; playing again"
  keys y
  await_row 11 || fail "no second question after Y"
  keys y
  await_row 5 || fail "no starting-score prompt after playing again"
done

# Ended from the desktop (SIGTERM), the program ends normally.
kill -TERM "$GAME_PID"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "PASS"
