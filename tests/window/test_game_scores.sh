#!/usr/bin/env bash
# A registered player in the real window types the top score at level 5: level
# complete, the score file written, on to level 6, the top score again: the
# champion's screen, level 6 once more, then back to the front end.
source "$(dirname "$0")/game_window_common.sh"

start_display
# Sound off: the level-end tunes play all the same.
prepare_game_dir 44 1 1 0 1 5 2 "ACE PILOT"
start_game

prompt_shown='[ "$(lit_pixels "$shot" 136 8 72 32)" -gt 100 ]'

# The score file as it must be: $1 the slot's bests at levels 5 and 6, $2 and
# $3 the highs of levels 5 and 6.
expect_scores() {
  local expected="$WORK_DIR/expected.vex" slot level
  {
    for slot in 1 2 3 4 5 6 7 8 9; do
      if [ "$slot" = 2 ]; then slot_line "ACE PILOT" 0 0 0 0 $1; else slot_line ""; fi
    done
    for level in 1 2 3 4; do level_line "" 0; done
    if [ "$2" -gt 0 ]; then level_line "ACE PILOT" "$2"; else level_line "" 0; fi
    if [ "$3" -gt 0 ]; then level_line "ACE PILOT" "$3"; else level_line "" 0; fi
    printf '\x1a'
  } >"$expected"
  cmp "$expected" "$WORK_DIR/SCORES1.VEX" || fail "the score file is not as expected after $4"
}

wait_for "$prompt_shown" "no starting-score prompt at level 5"
type_text 32000
keys Return
# Level complete: the question on row 16 comes after the three tunes.
wait_for '[ "$(lit_pixels "$shot" 248 8 16 120)" -gt 200 ]' "no level-complete question"
screenshot level_complete
expect_scores "32000 0" 32000 0 "level 5"

keys x y  # x is no answer
wait_for "$prompt_shown" "no starting-score prompt at level 6"
screenshot level6
type_text 32000
keys Return
# The champion's crown: the body filled in colour 1, the band in colour 2.
wait_for '[ "$(pixel "$shot" 120 150)" = 00AAAA ] && [ "$(pixel "$shot" 150 161)" = AA00AA ]' \
  "no champion's crown"
# Its first question on row 24, once the tune has played.
wait_for '[ "$(lit_pixels "$shot" 256 8 24 184)" -gt 200 ]' "no champion's question"
screenshot champion
expect_scores "32000 32000" 32000 32000 "the champion's level"

# Any key but N goes on; Y then plays level 6 again.
keys x y
wait_for "$prompt_shown" "no starting-score prompt at level 6 again"
type_text 32000
keys Return
wait_for '[ "$(lit_pixels "$shot" 256 8 24 184)" -gt 200 ]' "no champion's question again"
expect_scores "32000 32000" 32000 32000 "level 6 again"

# Any key but Y at the second question hands back to the front end. A key
# that arrives before a question waits is not its answer, so keep answering
# until the hand-over (the window may be gone before a key reaches it).
keys x 2>/dev/null || true
for i in $(seq 80); do
  program_is VTR1 && break
  [ $((i % 4)) -eq 0 ] && { keys x 2>/dev/null || true; }
  sleep 0.25
done
program_is VTR1 ||
  fail "the game did not hand back to the front end"
screenshot front_end
echo "PASS"
