#!/usr/bin/env bash
# The launcher's export-files and import-files end to end, each row in a fresh
# home under a time limit: a round trip between two homes, the question on a
# terminal, the refusals (each leaving the player's folder exactly as it was),
# and a running session refused.
set -euo pipefail
build_dir=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
launcher="$build_dir/vextron"
root=$(mktemp -d "${TMPDIR:-/tmp}/vextron-carry-XXXXXX")
session=""
cleanup() {
  [ -z "$session" ] || kill -KILL "$session" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $row: $*" >&2; failures=$((failures + 1)); }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY VEXTRON_FOLDER_LOCK XDG_DATA_HOME XDG_CONFIG_HOME XDG_STATE_HOME

# A fresh home for row $1: H, and D its player folder (not made).
fresh() {
  row=$1
  H="$root/$(tr -c 'a-z0-9\n' - <<<"$row")"
  D="$H/.local/share/vextron"
  mkdir -p "$H"
}
# A player folder as the programs leave it: scores played, two replays.
played() {
  mkdir -p "$D/replays"
  cp "$build_dir/VEXTRON.DAT" "$D/"
  for mode in 1 2 3; do
    sed "s/^\"                     0 /\"ANN $mode                 $((mode * 1111)) /" \
      "$build_dir/SCORES$mode.VEX" >"$D/SCORES$mode.VEX"
  done
  cp "$replays"/*.vxr "$D/replays/"
}
# Runs the launcher with HOME=$H and the arguments, input from $input, at most 20 s.
input=/dev/null
run() {
  status=0
  HOME="$H" timeout -k 5 20 "$launcher" "$@" <"$input" >"$H.out" 2>"$H.err" || status=$?
  out=$(cat "$H.out") err=$(cat "$H.err")
}
# The same on a terminal of its own (which echoes nothing), answering $1.
run_on_terminal() {
  local answer=$1
  shift
  status=0
  # The answer comes once the terminal's echo is off.
  { sleep 0.5; printf '%s\n' "$answer"; } | HOME="$H" timeout -k 5 20 \
    script -qec "stty -echo; exec $(printf '%q ' "$launcher" "$@")" /dev/null >"$H.out" 2>&1 || status=$?
  out=$(tr -d '\r' <"$H.out")
}
# Every file of the folder with its checksum, to see that nothing changed.
listing() { (cd "$D" && find . -type f -print0 | sort -z | xargs -0 -r md5sum); }
expect_status() { [ "$status" = "$1" ] || fail "status $status, not $1; said: $out $err"; }
expect_err() { [ "$err" = "$1" ] || fail "said: [$err], not [$1]"; }

# A replay as the recorder writes one (the tiny replay of the replay file's
# tests), under two games' names.
replays="$root/replays"
mkdir -p "$replays"
tiny=895658520d0a1a0a015f05312e302e301380c8ceb40d034143450102e8c00103e0c65b030101181200010c5245
tiny+=5854524f4e412e44415c2f2aabb42028000005c8010a142c18130000e29916569736613ecb993d737bd97384df
tiny+=bee363000a0500000220b7457488008594d260
xxd -r -p <<<"$tiny" >"$replays/2027-01-04_05-10-22_ANN_12340.vxr"
cp "$replays/2027-01-04_05-10-22_ANN_12340.vxr" "$replays/2027-01-04_06-00-00_ANN_900.vxr"

# --- a round trip: exported from one home, imported into a fresh one.
fresh "round trip"
played
bundle="$root/ann.vxb"
run export-files "$bundle"
expect_status 0
[ "$out" = "Wrote 3 score files and 2 replays from $D to $bundle." ] || fail "said: $out"
expect_err ""
[ -z "$(find "$root" -maxdepth 1 -name '.ann.vxb.tmp-*')" ] || fail "a temporary file was left"
ours() { listing | grep -v -e VEXTRON.DAT -e .vextron-folder; }
from=$(ours)
fresh "round trip, the other home"
run import-files --yes "$bundle"
expect_status 0
[ "$out" = "Imported 3 score files and 2 replays from $bundle into $D." ] || fail "said: $out"
[ "$(ours)" = "$from" ] || fail "the files differ: $(listing)"
[ -f "$D/.vextron-folder" ] || fail "the new folder is not marked"

# --- the question on a terminal: yes replaces, anything else changes nothing.
fresh "asked, yes"
mkdir -p "$D" && cp "$build_dir"/SCORES*.VEX "$D/"
run_on_terminal y import-files "$bundle"
expect_status 0
question() {
  echo "This replaces the score files in $D with the 3 score files of $bundle, and adds its 2 replays. Replace? [y/N] "
}
[ "$out" = "$(question)Imported 3 score files and 2 replays from $bundle into $D." ] ||
  fail "said: $out"
grep -q "ANN 2" "$D/SCORES2.VEX" || fail "the score file was not replaced"
for answer in n "" no; do
  fresh "asked, '$answer'"
  mkdir -p "$D" && cp "$build_dir"/SCORES*.VEX "$D/"
  before=$(listing)
  run_on_terminal "$answer" import-files "$bundle"
  expect_status 1
  [ "$out" = "$(question)Nothing was changed." ] || fail "said: $out"
  [ "$(listing)" = "$before" ] || fail "the folder changed"
done

# --- refusals: named, with the reason, and the folder exactly as it was.
bad="$root/bad"
mkdir -p "$bad"
size=$(stat -c %s "$bundle")
head -c $((size - 1)) "$bundle" >"$bad/cut.vxb"
cp "$bundle" "$bad/flipped.vxb"
printf 'Z' | dd of="$bad/flipped.vxb" bs=1 seek=200 conv=notrunc status=none
{ head -c 8 "$bundle"; printf ''; tail -c +10 "$bundle"; } >"$bad/newer.vxb"
cp "$replays/2027-01-04_05-10-22_ANN_12340.vxr" "$bad/a-replay.vxr"
# Bundles whose checksums match but whose files do not read.
assemble() {  # OUT NAME FILE [NAME FILE]...: a bundle of those files, checksum made to match
  local out=$1
  shift
  python3 - "$out" "$@" <<'PY'
import sys, zlib
def varint(n):
    out = bytearray()
    while n >= 0x80:
        out.append(n & 0x7F | 0x80); n >>= 7
    out.append(n); return bytes(out)
args = sys.argv[2:]
body = varint(len(args) // 2)
for name, path in zip(args[::2], args[1::2]):
    data = open(path, 'rb').read()
    body += varint(len(name.encode())) + name.encode() + varint(len(data)) + data
head = b'\x89VXB\r\n\x1a\n' + varint(1) + varint(len(body)) + body
open(sys.argv[1], 'wb').write(head + zlib.crc32(head).to_bytes(4, 'little'))
PY
}
head -n 3 "$build_dir/SCORES2.VEX" >"$bad/three-lines.VEX"
assemble "$bad/short-score.vxb" SCORES1.VEX "$build_dir/SCORES1.VEX" SCORES2.VEX "$bad/three-lines.VEX"
cp "$replays/2027-01-04_05-10-22_ANN_12340.vxr" "$bad/replay.vxr"
printf 'Z' | dd of="$bad/replay.vxr" bs=1 seek=30 conv=notrunc status=none
assemble "$bad/bad-replay.vxb" SCORES1.VEX "$build_dir/SCORES1.VEX" replays/x.vxr "$bad/replay.vxr"
echo "root:x:0:0" >"$bad/passwd"
assemble "$bad/parent.vxb" SCORES1.VEX "$build_dir/SCORES1.VEX" ../x "$bad/passwd"
assemble "$bad/absolute.vxb" /etc/passwd "$bad/passwd"
assemble "$bad/empty.vxb"
mkfifo "$bad/pipe.vxb"
refused() {  # ROW FILE REASON
  fresh "refused: $1"
  played
  before=$(listing)
  run import-files --yes "$2"
  expect_status 1
  expect_err "vextron: cannot import $2: $3"
  [ "$(listing)" = "$before" ] || fail "the folder changed"
}
nothing="; nothing was changed"
refused "checksum" "$bad/flipped.vxb" "damaged: its checksum does not match$nothing"
refused "truncated" "$bad/cut.vxb" "truncated: it ends before its last file$nothing"
refused "newer" "$bad/newer.vxb" \
  "made by a newer VEXTRON (files format 2; this one reads format 1)$nothing"
refused "a replay" "$bad/a-replay.vxr" "not a VEXTRON files bundle$nothing"
refused "score file" "$bad/short-score.vxb" \
  "SCORES2.VEX: ends after 3 lines (Input past end)$nothing"
refused "replay" "$bad/bad-replay.vxb" "replays/x.vxr: damaged: its checksum does not match$nothing"
refused "../x" "$bad/parent.vxb" \
  "damaged: a file named '../x', which is no file of the player's$nothing"
refused "/etc/passwd" "$bad/absolute.vxb" \
  "damaged: a file named '/etc/passwd', which is no file of the player's$nothing"
refused "no files" "$bad/empty.vxb" "it holds no files$nothing"
refused "missing" "$bad/gone.vxb" "there is no such file"
refused "a pipe" "$bad/pipe.vxb" "not read (it is a named pipe, not a file)"
# Without --yes and without a terminal to ask on:
fresh "no terminal, no --yes"
played
before=$(listing)
run import-files "$bundle"
expect_status 1
expect_err "vextron: cannot import $bundle: there is no terminal to ask whether to replace your files (--yes replaces them without asking)$nothing"
[ "$(listing)" = "$before" ] || fail "the folder changed"

# --- export: a damaged file is left out and named; nothing to export without a folder.
fresh "export, damaged file left out"
played
head -n 3 "$build_dir/SCORES2.VEX" >"$D/SCORES2.VEX"
run export-files "$H/out.vxb"
expect_status 0
expect_err "vextron: left out SCORES2.VEX: ends after 3 lines (Input past end)"
[ "$out" = "Wrote 2 score files and 2 replays from $D to $H/out.vxb." ] || fail "said: $out"
fresh "export, no folder"
run export-files "$H/out.vxb"
expect_status 1
expect_err "vextron: there is no player folder $D yet, so nothing to export"
[ ! -e "$H/out.vxb" ] || fail "a bundle was written"
fresh "usage"
run import-files
expect_status 2
expect_err "vextron: which FILE? (try vextron import-files --help)"
run export-files --yes x
expect_status 2
expect_err "vextron: unknown option '--yes' (try vextron export-files --help)"

# --- a running session: both refuse, and nothing changes.
fresh "running"
played
HOME="$H" timeout -k 5 60 "$launcher" >"$H.session" 2>&1 &
session=$!
for ((tries = 0; tries < 100; tries++)); do
  [[ "$(readlink "/proc/$session/exe")" == */VTR1 ]] && break
  sleep 0.1
done
before=$(listing)
run import-files --yes "$bundle"
expect_status 1
expect_err "vextron: VEXTRON is running; close it first"
run export-files "$H/out.vxb"
expect_status 1
expect_err "vextron: VEXTRON is running; close it first"
[ ! -e "$H/out.vxb" ] || fail "a bundle was written"
kill -0 "$session" 2>/dev/null || fail "the session ended"
kill -TERM "$session"
wait "$session" || fail "the session ended with status $?"
session=""
[ "$(listing | grep -v -e state -e VEXTRONA)" = "$(grep -v -e state -e VEXTRONA <<<"$before")" ] ||
  fail "the folder changed"
run import-files --yes "$bundle"
expect_status 0

if [ "$failures" -gt 0 ]; then exit 1; fi
echo "carry files: ok"
