#!/usr/bin/env bash
# The game in a real window: the loading screen, the starting-score prompt,
# the whole playfield, and the ship flown left and right with the keys.
source "$(dirname "$0")/game_window_common.sh"

start_display
prepare_game_dir 44 1 1 1 0 1 0 "PILOT"
start_game

# The loading screen lasts under a second: its text, and no frame yet.
shot=$(picture)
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

type_text 1000
keys Return
sleep 0.3
ship_now
shot=$SHIP_PICTURE
screenshot playfield
[ "$(lit_pixels "$shot" 208 8 72 32)" -eq 0 ] || fail "the prompt was not erased"
[ "$SHIP_X" -gt 100 ] || fail "no ship near the middle (leftmost pixel at $SHIP_X)"

# Reserve ships in the row under the ground line: a lost ship changes them.
reserve() { lit_pixels "$1" 100 11 180 179; }
full_reserve=$(reserve "$shot")

# Moves the ship with `key` for a while and stops it with Down; sets FROM and
# TO to where it was before and after. An enemy hit while flying spoils the
# measurement: then the next ship's arrival is waited out and it flies again.
fly() {
  local key=$1 attempt from
  for attempt in 1 2 3 4 5; do
    ship_now
    FROM=$SHIP_X
    from=$SHIP_PICTURE
    keys "$key"
    sleep 0.4
    keys Down
    sleep 0.2
    ship_now
    TO=$SHIP_X
    if [ "$(reserve "$from")" = "$full_reserve" ] && [ "$(reserve "$SHIP_PICTURE")" = "$full_reserve" ]; then
      return 0
    fi
    sleep 5
    full_reserve=$(reserve "$(picture)")
  done
  fail "the ship was shot down in every attempt to fly $key"
}

fly Left
screenshot flown_left
[ "$TO" -lt $((FROM - 3)) ] || fail "Left did not move the ship left ($FROM to $TO)"
fly Right
screenshot flown_right
[ "$TO" -gt $((FROM + 3)) ] || fail "Right did not move the ship right ($FROM to $TO)"

# Ended from the desktop (SIGTERM), the program ends normally.
kill -TERM "$GAME_PID"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "PASS"
