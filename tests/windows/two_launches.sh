#!/usr/bin/env bash
# Two launches of VEXTRON for Windows at the same moment, under Wine in a
# real window (Xvfb), on one player folder: one front end runs, the other
# says that VEXTRON is already running, and the folder is set up once. (That
# a second window ends on a key changing nothing, tests/windows/journey.sh
# shows: there the second has the focus, here either may.)
#   tests/windows/two_launches.sh [BUILD_DIR]   (default build-windows, after
#                                                scripts/windows --build)
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
source "$root/tests/window/game_window_common.sh" "$build/tree"
zip=$(ls "$build"/VEXTRON-*-windows-x64.zip 2>/dev/null | head -n1)
[ -n "$zip" ] || fail "no zip in $build (run scripts/windows --build)"

start_display
export WINEDEBUG=-all WINEPREFIX=$build/wine LC_ALL=C.UTF-8
export ALSA_CONFIG_PATH=$root/tests/windows/null_sound.conf
wineserver -k 2>/dev/null || true
wine wineboot -i >/dev/null 2>&1 || true
appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")
[ -d "$appdata" ] || fail "no %APPDATA% in the Wine prefix ($appdata)"
# An empty player folder: both launchers would set it up.
rm -rf "$appdata/VEXTRON"
mkdir "$WORK_DIR/player"
ln -s "$WORK_DIR/player" "$appdata/VEXTRON"
trap 'wineserver -k 2>/dev/null; rm -f "$appdata/VEXTRON"; cleanup' EXIT
unzip -q "$zip" -d "$WORK_DIR"
program=$(ls -d "$WORK_DIR"/VEXTRON-*)

# A front end that lost the focus is paused (its title says so) and may be
# minimized.
windows() { xdotool search --name '^VTR1( |$)' 2>/dev/null | wc -l; }
two_windows() { [ "$(windows)" -eq 2 ]; }
told() { grep -l "VEXTRON is already running" "$WORK_DIR"/launch-*.log 2>/dev/null | wc -l; }
told_once() { [ "$(told)" -eq 1 ]; }

for n in 1 2; do
  (cd "$program" && exec wine vextron.exe >"$WORK_DIR/launch-$n.log" 2>&1) &
done
within 60 two_windows || fail "not two windows but $(windows) ($(cat "$WORK_DIR"/launch-*.log))"
within 10 told_once || fail "$(told) launches said VEXTRON is already running"
for file in VEXTRON.DAT SCORES1.VEX SCORES2.VEX SCORES3.VEX; do
  cmp -s "$program/$file" "$WORK_DIR/player/$file" || fail "the player folder has no whole $file"
done
# Set up once and whole, nothing beside: no temporary file of a second writer.
listed=$(cd "$WORK_DIR/player" && ls -A | tr '\n' ' ')
[ "$listed" = ".vextron-folder .vextron-lock SCORES1.VEX SCORES2.VEX SCORES3.VEX VEXTRON.DAT " ] ||
  fail "the player folder holds $listed"
echo "two launches at once under Wine: ok (one ran, the other said so; $SECONDS s)"
