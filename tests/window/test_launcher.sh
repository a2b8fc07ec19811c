#!/usr/bin/env bash
# The launcher: --help and --version without a window; each start gives the
# player a folder of their own with the shipped pictures, creates first score
# files only where none exist, and starts the front end there.
set -euo pipefail
build_dir=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
launcher="$build_dir/vextron"
home=$(mktemp -d "${TMPDIR:-/tmp}/vextron-launcher-XXXXXX")
trap 'rm -rf "$home"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$launcher" ] || fail "no launcher at $launcher"
help=$(env -u DISPLAY "$launcher" --help)
grep -q "Usage: vextron" <<<"$help" || fail "--help"
[ "$(env -u DISPLAY "$launcher" --version)" = "vextron 1.0.0" ] || fail "--version"
[ "$(env -u DISPLAY "$launcher" help)" = "$help" ] || fail "the help command"
[ "$(env -u DISPLAY "$launcher" play --help)" = "$help" ] || fail "play --help"
[ "$(env -u DISPLAY "$launcher" version)" = "vextron 1.0.0" ] || fail "the version command"
# Refused before anything is touched, with status 2.
for bad in --bogus "play --volume=loud" frob; do
  set +e
  said=$(env -u DISPLAY HOME="$home/untouched" XDG_DATA_HOME= "$launcher" $bad 2>&1)
  status=$?
  set -e
  [ "$status" = 2 ] || fail "'$bad' ends with status $status, not 2"
  grep -q "^vextron: .* (try --help)$" <<<"$said" || fail "'$bad' says: $said"
done
[ ! -e "$home/untouched" ] || fail "a refused command made the player folder"
# Every option the programs take is in the launcher's --help, the manual page
# and the README.
source_dir="$(dirname "$0")/../.."
options=$("$build_dir/VTR" --help | grep -o -- '--[a-z-]*[a-z]' | sort -u)
[ "$(wc -l <<<"$options")" -ge 10 ] || fail "the programs' --help lists too little: $options"
manual=$(sed 's/\\-/-/g; s/\\f[BIR]//g' "$source_dir/packaging/vextron.6")
for option in $options --version; do
  grep -q -- "$option" <<<"$help" || fail "$option is not in the launcher's --help"
  grep -q -- "$option" <<<"$manual" || fail "$option is not in the manual page"
  grep -q -- "$option" "$source_dir/README.md" || fail "$option is not in README.md"
done

# Without a display the front end says so and ends, where SDL alone would run
# it on unseen.
set +e
nowhere=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$home/unseen/share" \
  XDG_CONFIG_HOME="$home/unseen/config" XDG_STATE_HOME="$home/unseen/state" SDL_AUDIODRIVER=dummy \
  timeout 20 "$launcher" 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || fail "without a display the front end ends with status 1, not $status"
grep -q "VTR1: cannot open a window: no display answered" <<<"$nowhere" ||
  fail "without a display the front end says why: $nowhere"

data="$home/share/vextron"
mkdir -p "$data"
printf 'my scores\r\n' > "$data/SCORES2.VEX"
# The front end runs until it is stopped; a few seconds show where it ran.
XDG_DATA_HOME="$home/share" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" \
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout 3 "$launcher" >/dev/null 2>&1 || true

cmp -s "$data/VEXTRON.DAT" "$build_dir/VEXTRON.DAT" || fail "the sprite file is copied"
cmp -s "$data/SCORES1.VEX" "$build_dir/SCORES1.VEX" || fail "a missing score file is created"
[ "$(cat "$data/SCORES2.VEX")" = $'my scores\r' ] || fail "an existing score file is kept"
[ "$(cd "$data" && ls -A | grep -c tmp)" = 0 ] || fail "a temporary file is left: $(ls -A "$data")"
echo "launcher: ok"
