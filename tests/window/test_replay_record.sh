#!/usr/bin/env bash
# A game played in the real window is kept as a replay: steered and fired
# with keys from xdotool, paused, its picture saved, then ended by SIGTERM.
# `vextron verify` plays the replay headless: it matches its claim, and its
# last picture is the one the window showed. `vextron watch` plays it again
# in the window, in a scratch folder: Space pauses, Esc ends, Right and Left
# set the speed.
source "$(dirname "$0")/game_window_common.sh"

start_display
prepare_game_dir 44 1 1 0 1 1 4 "REPLAY PILOT"
start_game

wait_for '[ "$(lit_pixels "$shot" 136 8 72 32)" -gt 100 ]' "no starting-score prompt"
type_text 0
keys Return
sleep 1
for round in 1 2 3 4 5 6; do
  keys Left Left space Right space Down
  sleep 0.3
done
keys Pause
sleep 0.5
shown=$(picture)
kill -TERM "$GAME_PID"
wait "$GAME_PID" || true
GAME_PID=""

replays=("$WORK_DIR"/replays/*.vxr)
[ "${#replays[@]}" = 1 ] && [ -f "${replays[0]}" ] || fail "no replay kept: $(ls -a "$WORK_DIR/replays" 2>&1)"
case "$(basename "${replays[0]}")" in
  *_REPLAY-PILOT_*.vxr) ;;
  *) fail "the replay's name does not show the player and the score: ${replays[0]}" ;;
esac
"$BUILD_DIR/vextron" verify "${replays[0]}" >"$WORK_DIR/verify.txt" 2>&1 ||
  fail "the replay does not verify: $(cat "$WORK_DIR/verify.txt")"
grep -q "REPLAY PILOT, Keyboard, slot 4" "$WORK_DIR/verify.txt" || fail "no claim: $(cat "$WORK_DIR/verify.txt")"

# The digest verify prints: of "320x200" and the picture's RGB bytes.
window_digest=$({ printf '320x200'; convert "$shown" -depth 8 rgb:-; } | sha256sum | cut -d' ' -f1)
grep -q "last picture: $window_digest" "$WORK_DIR/verify.txt" ||
  fail "the replay's last picture is not the window's ($window_digest): $(cat "$WORK_DIR/verify.txt")"
echo "verified: $(grep 'played again' "$WORK_DIR/verify.txt")"

# The same replay exported through the launcher, where the exporter is built.
if [ -x "$BUILD_DIR/vextron-export" ]; then
  "$BUILD_DIR/vextron" export "${replays[0]}" "$WORK_DIR/game.webm" --size 320x240 \
    >"$WORK_DIR/export.txt" 2>&1 || fail "no video: $(cat "$WORK_DIR/export.txt")"
  [ "$(stat -c %s "$WORK_DIR/game.webm")" -gt 1000 ] || fail "an empty video"
  "$BUILD_DIR/vextron" export "${replays[0]}" --at 00:04 "$WORK_DIR/at4.png" \
    >"$WORK_DIR/export.txt" 2>&1 || fail "no picture: $(cat "$WORK_DIR/export.txt")"
  [ "$(identify -format %wx%h "$WORK_DIR/at4.png")" = 1440x1080 ] || fail "the picture is not 1440 x 1080"
fi

# --- Watching it: `vextron watch` plays the player's last game in the window,
# in a scratch folder; the player's files stay as they were.
export XDG_DATA_HOME="$WORK_DIR/share"
mkdir -p "$XDG_DATA_HOME"
ln -s "$WORK_DIR" "$XDG_DATA_HOME/vextron"
before=$(cd "$WORK_DIR" && md5sum VEXTRONA.DAT SCORES*.VEX replays/*)
scratch_before=$(find /tmp -maxdepth 1 -name 'vextron-watch-*' | wc -l)
watch_game() {
  SDL_AUDIODRIVER=dummy "$BUILD_DIR/vextron" watch "$@" >"$WORK_DIR/watch.log" 2>&1 &
  GAME_PID=$!
  GAME_WINDOW=$(find_window '^VTR replay x1$') || fail "no window titled as a replay"
}
watch_game
sleep 2
screenshot watching
# It ends by itself where the recording did.
for i in $(seq 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.2; done
kill -0 "$GAME_PID" 2>/dev/null && fail "the replay did not end by itself"
wait "$GAME_PID" || fail "watching failed: $(cat "$WORK_DIR/watch.log")"
GAME_PID=""

# Space pauses it (the title says so); Esc ends it at once.
watch_game "${replays[0]}"
sleep 1
keys space || fail "the replay window went: $(cat "$WORK_DIR/watch.log")"
xdotool search --name '^VTR replay x1 - paused' >/dev/null 2>&1 ||
  { sleep 0.5; xdotool search --name '^VTR replay x1 - paused' >/dev/null; } || fail "Space did not pause the replay"
screenshot paused
keys Escape 2>/dev/null || true  # the window may be gone before the key is up
for i in $(seq 10); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.2; done
kill -0 "$GAME_PID" 2>/dev/null && fail "Esc did not end the replay"
wait "$GAME_PID" || true
GAME_PID=""

# Right doubles the speed up to x16, Left goes back to x1; the title follows.
title_is() {
  local i
  for i in $(seq 20); do
    xdotool search --name "^$1\$" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
watch_game "${replays[0]}"
keys Right Right
title_is "VTR replay x4" || fail "Right twice is not x4: $(xdotool getwindowname "$GAME_WINDOW")"
keys Right Right Right
title_is "VTR replay x16" || fail "no more than x16: $(xdotool getwindowname "$GAME_WINDOW")"
keys Left
title_is "VTR replay x1" || fail "Left is not x1 again: $(xdotool getwindowname "$GAME_WINDOW")"
keys Right Right Right
for i in $(seq 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.2; done
kill -0 "$GAME_PID" 2>/dev/null && fail "the replay at x8 did not end by itself"
wait "$GAME_PID" || fail "watching at x8 failed: $(cat "$WORK_DIR/watch.log")"
GAME_PID=""

[ "$(cd "$WORK_DIR" && md5sum VEXTRONA.DAT SCORES*.VEX replays/*)" = "$before" ] ||
  fail "watching changed the player's files"
[ "$(find /tmp -maxdepth 1 -name 'vextron-watch-*' | wc -l)" = "$scratch_before" ] ||
  fail "a watch's scratch folder was left behind"
echo "watched"
