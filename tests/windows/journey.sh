#!/usr/bin/env bash
# VEXTRON for Windows as a player meets it, under Wine in a real window
# (Xvfb): the zip unpacked into a folder whose name holds blanks and letters
# outside ASCII, the player's %APPDATA% moved to another such folder, the
# launcher, the notice, the questions, the hand-over to the game, a level to
# game over, the score saved in the Wine prefix's %APPDATA%\VEXTRON, the
# hand-back to the front end and the score history showing it; a second
# launch meanwhile says that VEXTRON is already running and changes nothing;
# the sound through SDL's default driver (a null device stands in for a card),
# and the window closed ends the front end as on Linux, the state kept.
#   tests/windows/journey.sh [BUILD_DIR]   (default build-windows, after
#                                           scripts/windows --build)
# VEXTRON_KEEP_PICTURES=1 keeps the screenshots (printed at the end).
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
# The Linux journey's helpers: the display, pictures by PrintScreen, keys.
source "$root/tests/window/game_window_common.sh" "$build/tree"
for tool in Xvfb xdotool xdpyinfo import convert wine unzip; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
zip=$(ls "$build"/VEXTRON-*-windows-x64.zip 2>/dev/null | head -n1)
[ -n "$zip" ] || fail "no zip in $build (run scripts/windows --build)"
SOURCE_DIR=$root
GOLDEN_DIR=$root/tests/window/golden
NAME=ACE
SLOT=3
# Reading the screen and playing a level as the Linux journey does: its
# helpers, taken from it so that both read the screen the same way.
source <(sed -n '/^# --- Reading the screen/,/^# Where the journey is/p' \
  "$root/tests/window/test_player_journey.sh")
declare -F await_game_over begin_level text_at >/dev/null ||
  fail "the helpers of tests/window/test_player_journey.sh were not found"
step() { echo "[${SECONDS}s] $*"; }
# Wine takes no key sent to a window (XSendEvent); xdotool types through
# XTEST into the focused one, so the program's window gets the focus.
focus() { xdotool windowfocus --sync "$GAME_WINDOW" 2>/dev/null || xdotool windowfocus "$GAME_WINDOW"; }

# Wine's own desktop process takes the display it finds at its start.
start_display
export WINEDEBUG=-all WINEPREFIX=$build/wine
# Wine reads the Unix side's names and arguments as UTF-8, as a desktop has them.
export LC_ALL=C.UTF-8
export ALSA_CONFIG_PATH=$root/tests/windows/null_sound.conf
# Whatever this prefix still runs (an earlier journey's programs) ends first.
wineserver -k 2>/dev/null || true
wine wineboot -i >/dev/null 2>&1 || true
# The player's %APPDATA% in a folder named as the zip's is, through the
# registry the Known Folder API reads; put back as a new prefix has it.
readonly letters="Spiele Ü 𝄞"
folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
SetAppData() { wine reg add "$folders" /v AppData /t REG_EXPAND_SZ /d "$1" /f >/dev/null 2>&1; }
SetAppData "C:\\users\\Public\\$letters" || fail "cannot move %APPDATA%"
appdata="$WINEPREFIX/drive_c/users/Public/$letters"
mkdir -p "$appdata"
# The player's folder is the work directory, where PrintScreen's pictures
# land for the helpers: the launcher makes it ready through the link.
rm -rf "$appdata/VEXTRON"
ln -s "$WORK_DIR" "$appdata/VEXTRON"
trap 'wineserver -k 2>/dev/null; SetAppData "%USERPROFILE%\AppData\Roaming"; wineserver -w; rm -rf "$appdata"; cleanup' EXIT

export VEXTRON_TRACE
VEXTRON_TRACE=$(winepath -w "$WORK_DIR/trace" 2>/dev/null | tr -d '\r')
games="$WORK_DIR/$letters"
mkdir -p "$games" && unzip -q "$zip" -d "$games"
program=$(ls -d "$games"/VEXTRON-*)

step "the launcher"
started=$SECONDS
(cd "$program" && exec wine vextron.exe >"$WORK_DIR/journey.log" 2>&1) &
GAME_PID=$!
GAME_WINDOW=$(find_window '^VTR1$' 60) || fail "no VTR1 window ($(cat "$WORK_DIR/journey.log"))"
focus
for file in VEXTRON.DAT SCORES1.VEX SCORES2.VEX SCORES3.VEX; do
  cmp -s "$program/$file" "$WORK_DIR/$file" || fail "the launcher did not give the player $file"
done

readonly magenta=AA00AA
await_text 17 "Hit C/R to Continue.? " 30
echo "the front end's first picture after $((SECONDS - started)) s"
screenshot notice

step "the questions"
focus
answer Return
await_text 11 "Press Any Key to Start" 20
press_until_text space 5 "  Monitor & Sound Setup OK - Y or N? " $magenta
answer y
await_text 7 "  Review Score History     - Y or N? " 10 $magenta
answer n
await_text 9 "  Keyboard or Joystick     - K or J? " 10 $magenta
answer k
await_text 13 "  Your Name: ? " 10 $magenta
xdotool type --window "$GAME_WINDOW" --delay 500 "${NAME,,}"
answer Return
await_text 15 "  Personal Scores Recorded - Y or N? " 10 $magenta
answer y
await_text 15 "Enter # to be Recorded Under - 1 thru 9" 10 $magenta
answer $SLOT
await_text 17 "  Level - 1 thru 6? " 10 $magenta
xdotool key --window "$GAME_WINDOW" 1 2>/dev/null || true

step "the hand-over to the game"
GAME_WINDOW=$(find_window '^VTR$' 60) || fail "the game did not start ($(cat "$WORK_DIR/journey.log"))"
focus
begin_level 0 1
steer Left -1
keys Down
step "waiting for game over"
await_game_over
first=$(shown_score "$shot")
screenshot game_over
expect_score_file "$first"

step "the hand-back"
answer y
await_text 11 "   SAME SETUP AND PLAYER - Y or N ?" 5
for _ in $(seq 60); do
  xdotool search --name '^VTR$' >/dev/null 2>&1 || break
  xdotool key --window "$GAME_WINDOW" n 2>/dev/null || true
  sleep 1
done
GAME_WINDOW=$(find_window '^VTR1$' 60) || fail "the front end did not come back"
focus

step "the score history"
await_text 17 "Hit C/R to Continue.? " 30
answer Return
await_text 11 "Press Any Key to Start" 20
press_until_text space 5 "  Monitor & Sound Setup OK - Y or N? " $magenta
answer y
await_text 7 "  Review Score History     - Y or N? " 10 $magenta
answer y
await_text 5 "> SCORE HISTORY REVIEW <" 10 $magenta
answer 4
await_text 25 "PRESS ANY KEY TO CONTINUE" 10 $magenta
screenshot players_best
label=$(text_at "$shot" $((SLOT + 4)) 1 18 $magenta)
[ "$label" = "$SLOT- $NAME" ] || fail "the player's slot reads '$label'"
printed=$first
[ "$first" -ge 0 ] && printed=" $first"
[ "$(text_at "$shot" $((SLOT + 4)) 19 7 $magenta)" = "$printed" ] ||
  fail "the player's level-1 best reads '$(text_at "$shot" $((SLOT + 4)) 19 7 $magenta)', not $first"
step "a second launch"
other_window() {
  busy=$(xdotool search --onlyvisible --name '^VTR1$' 2>/dev/null | grep -vx "$GAME_WINDOW" | head -n1)
  [ -n "$busy" ]
}
gone() { ! xdotool getwindowname "$1" >/dev/null 2>&1; }
(cd "$program" && exec wine vextron.exe >"$WORK_DIR/second.log" 2>&1) &
within 30 other_window || fail "the second launch opened no window ($(cat "$WORK_DIR/second.log"))"
said="VEXTRON is already running in C:\\users\\Public\\$letters\\VEXTRON"
within 10 grep -qF "$said" "$WORK_DIR/second.log" ||
  fail "the second launch did not say so, naming the folder ($(cat "$WORK_DIR/second.log"))"
screenshot second_launch
xdotool windowfocus --sync "$busy" 2>/dev/null || xdotool windowfocus "$busy"
xdotool key Return
within 10 gone "$busy" || fail "the second launch did not end"
expect_score_file "$first"

# SDL's default driver on Windows, with the game's buffer of 240 frames.
grep -Eq '^sound [0-9]+ wasapi 240$' "$WORK_DIR/trace" ||
  fail "no sound device opened ($(grep '^sound' "$WORK_DIR/trace" | head -n3))"

step "closing the window"
# The front end, paused since the second window took the focus, ends as
# for a SIGTERM on Linux: the window remembered, the files as they were.
rm -f "$WORK_DIR/state"
focus
xdotool key --clearmodifiers alt+F4
within 10 gone "$GAME_WINDOW" || fail "closing the window did not end the front end"
grep -q '^volume = ' "$WORK_DIR/state" 2>/dev/null ||
  fail "the front end ended without keeping the window ($(grep -v 'picture saved' "$WORK_DIR/journey.log"))"
expect_score_file "$first"

[ -n "${VEXTRON_KEEP_PICTURES:-}" ] && touch "$WORK_DIR/.keep" && echo "pictures in $WORK_DIR"
echo "VEXTRON for Windows under Wine: ok (score $first, $((SECONDS)) s)"
