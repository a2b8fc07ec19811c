#!/usr/bin/env bash
# Game over in the real window: a registered player leaves the ship where it
# is until the targets have shot down all three; the play-again question, and
# No ends the program. The slot changes hands although the score is 0.
source "$(dirname "$0")/game_window_common.sh"

start_display
prepare_game_dir 44 1 1 1 1 1 3 "DOOMED"
start_game

wait_for '[ "$(lit_pixels "$shot" 136 8 72 32)" -gt 100 ]' "no starting-score prompt" 30
type_text 0
keys Return
# Row 10 holds the question once the last ship is lost.
question='[ "$(lit_pixels "$shot" 296 8 0 72)" -gt 300 ] && [ "$(pixel "$shot" 1 76)" = 000000 ]'
wait_for "$question" "no play-again question after three lost ships" 200
screenshot game_over

# The slot was taken over by the player, with six bests of 0.
expected="$WORK_DIR/expected.vex"
{
  for slot in 1 2 3 4 5 6 7 8 9; do
    if [ "$slot" = 3 ]; then slot_line "DOOMED"; else slot_line ""; fi
  done
  for level in 1 2 3 4 5 6; do level_line "" 0; done
  printf '\x1a'
} >"$expected"
cmp "$expected" "$WORK_DIR/SCORES1.VEX" || fail "the score file is not as expected"

# Other keys are no answer; N ends the program.
keys x
sleep 0.5
kill -0 "$GAME_PID" || fail "a key other than Y or N ended the game"
[ "$(lit_pixels "$(picture)" 256 8 24 80)" -eq 0 ] || fail "a key other than Y went on to the next question"
keys n 2>/dev/null || true
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "PASS"
