#!/usr/bin/env bash
# The launcher and the programs against what a careless or hostile player may
# leave in their files and folders: each row sets up a fresh home, runs the
# built launcher (or a program) without a visible window under a time limit,
# ends it as a player would, and checks its exact messages, its status and
# what is left. A hang fails the row: it is killed at its limit.
set -euo pipefail
build_dir=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
launcher="$build_dir/vextron"
root=$(mktemp -d "${TMPDIR:-/tmp}/vextron-hostile-XXXXXX")
chmod 755 "$root"
mounted=""
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "$mounted" ]; then umount "$mounted" 2>/dev/null || true; fi
  rm -rf "$root"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $row: $*" >&2; failures=$((failures + 1)); }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Run as root, the rows whose files root could read or write anyway run as
# another user (65534) who owns the home; otherwise as the user running this.
player=""
[ "$(id -u)" != 0 ] || player=65534
own_home() { [ -z "$player" ] || chown -R "$player:$player" "$H"; }
unset DISPLAY WAYLAND_DISPLAY VEXTRON_FOLDER_LOCK VEXTRON_RENDERER

# A fresh home for row $1: H, C (configuration), S (state), D (player folder).
fresh() {
  row=$1
  H="$root/$(tr -c 'a-z0-9\n' - <<<"$row")"
  C="$H/.config/vextron" S="$H/.local/state/vextron" D="$H/.local/share/vextron"
  mkdir -p "$H" "$C" "$S"
}

# Runs the launcher (or the command given) as the player of home $H, sends
# signal $signal after $after seconds, and kills it 5 s later if it is still
# there. Sets status, out and err.
signal=TERM after=1.5
run() {
  local command=("$@")
  [ ${#command[@]} -gt 0 ] || command=("$launcher")
  status=0
  HOME="$H" XDG_CONFIG_HOME= XDG_STATE_HOME= XDG_DATA_HOME= ${as_user:+setpriv --reuid="$as_user" --regid="$as_user" --clear-groups} \
    timeout --preserve-status -k 5 -s "$signal" "$after" "${command[@]}" >"$H.out" 2>"$H.err" || status=$?
  out=$(cat "$H.out") err=$(cat "$H.err")
}

# The state file is a plain file holding a line matching $1 (a pipe left in
# its place is never opened: that would hang the test).
saved() { [ -f "$S/state" ] && grep -q "$1" "$S/state"; }
expect_status() { [ "$status" = "$1" ] || fail "status $status, not $1; said: $err"; }
expect_err() { [ "$err" = "$1" ] || fail "said: [$err], not [$1]"; }

# --- files in the place of the configuration and the state: a line naming
# the file and why, the defaults, and an ending as asked with the state saved.
refused_row() {  # ROW FILE REASON MAKE...
  local what=$1 file=$2 reason=$3
  shift 3
  fresh "$what"
  "$@"
  local path
  path=$(eval echo "$file")
  run
  expect_status 0
  expect_err "VTR1: $path: not read ($reason); ignored"
  saved '^volume = 100$' || fail "the state was not saved at the end"
}
refused_row "config fifo" '$C/vextron.conf' "it is a named pipe, not a file" eval 'mkfifo "$C/vextron.conf"'
refused_row "state fifo" '$S/state' "it is a named pipe, not a file" eval 'mkfifo "$S/state"'
refused_row "config /dev/zero" '$C/vextron.conf' "it is a device, not a file" \
  eval 'ln -s /dev/zero "$C/vextron.conf"'
refused_row "state /dev/urandom" '$S/state' "it is a device, not a file" \
  eval 'ln -s /dev/urandom "$S/state"'
refused_row "config directory" '$C/vextron.conf' "it is a folder, not a file" eval 'mkdir "$C/vextron.conf"'
refused_row "config 100 MB line" '$C/vextron.conf' "it is larger than 64 KiB" \
  eval 'head -c 100M /dev/zero | tr "\0" a >"$C/vextron.conf"'

fresh "config unreadable"
printf 'volume = 20\n' >"$C/vextron.conf"
chmod 000 "$C/vextron.conf"
own_home
as_user=$player run
expect_status 0
expect_err "VTR1: $C/vextron.conf: not read (permission denied); ignored"

fresh "config byte-order mark"
printf '\xef\xbb\xbfvolume = 30\n' >"$C/vextron.conf"
run
expect_status 0
expect_err ""
saved '^volume = 30$' || fail "the first setting was lost"

fresh "config binary"
printf 'vol\033[2Jume\0 = 3\n\x01\x02\xff\n' >"$C/vextron.conf"
run
expect_status 0
expect_err "VTR1: $C/vextron.conf:1: unknown key 'vol\\x1b[2jume\\x00'; ignored
VTR1: $C/vextron.conf:2: expected 'key = value', found '\\x01\\x02\\xff'; ignored"

fresh "state unwritable"
mkdir "$S/state"
run
expect_status 0
expect_err "VTR1: $S/state: not read (it is a folder, not a file); ignored
VTR1: could not remember the window ($S/state: is a directory)"

# SIGHUP (a closed terminal) ends the session as SIGTERM does: the state saved.
fresh "hangup"
signal=HUP run
expect_status 0
expect_err ""
saved '^volume = 100$' || fail "the state was not saved at a hang-up"

# --- the player's folder itself: refused in a sentence naming it.
refusal_row() {  # ROW MESSAGE (after "vextron: ") MAKE...
  local what=$1 message=$2
  shift 2
  fresh "$what"
  mkdir -p "$H/.local/share"
  "$@"
  run
  expect_status 1
  expect_err "vextron: $(eval echo "\"$message\"")"
}
refusal_row "folder dangling link" \
  'cannot use the player folder $D: it is a link to $H/gone, which does not exist' \
  eval 'ln -s "$H/gone" "$D"'
refusal_row "folder plain file" 'cannot use the player folder $D: it is a file, not a folder' \
  eval 'echo x >"$D"'
refusal_row "share plain file" \
  'cannot make the player folder $D: $H/.local/share is a file, not a folder' \
  eval 'rmdir "$H/.local/share"; echo x >"$H/.local/share"'

fresh "folder read-only"
mkdir -p "$D"
own_home
chmod 555 "$D"
as_user=$player run
expect_status 1
expect_err "vextron: cannot use the player folder $D: it is read-only"

fresh "folder of another user"
if [ -n "$player" ]; then
  mkdir -p "$D"
  own_home
  chown 0:0 "$D"
  as_user=$player run
  expect_status 1
  expect_err "vextron: cannot use the player folder $D: it belongs to user root and is read-only for you"
else
  echo "SKIP: $row: only root can give a folder to another user"
fi

# An older launcher's lock file, another user's: the folder's own lock does not care.
fresh "old lock of another user"
if [ -n "$player" ]; then
  mkdir -p "$D"
  own_home
  echo x >"$D/.vextron.lock"
  chmod 600 "$D/.vextron.lock"
  chown 0:0 "$D/.vextron.lock"
  as_user=$player run
  expect_status 0
  expect_err ""
  [ -f "$D/SCORES1.VEX" ] || fail "the folder was not set up"
else
  echo "SKIP: $row: only root can give a file to another user"
fi

fresh "disk full"
mkdir -p "$H/full"
if mount -t tmpfs -o size=64k tmpfs "$H/full" 2>/dev/null; then
  mounted="$H/full"
  mkdir -p "$H/full/vextron"
  : >"$H/full/vextron/.vextron-folder"
  head -c 1M /dev/zero >"$H/full/filler" 2>/dev/null || true
  status=0
  HOME="$H" XDG_DATA_HOME="$H/full" timeout -k 5 10 "$launcher" >"$H.out" 2>"$H.err" || status=$?
  err=$(cat "$H.err")
  expect_status 1
  expect_err "vextron: cannot put VEXTRON.DAT in the player folder $H/full/vextron: the disk is full"
  [ -z "$(cd "$H/full/vextron" && ls -A | grep tmp)" ] || fail "a temporary file was left"
  umount "$H/full" && mounted=""
else
  echo "SKIP: $row: this machine mounts no small file system for the test"
fi

# --- one session per folder, whatever is deleted or replaced in it
fresh "lock deleted"
HOME="$H" XDG_DATA_HOME= timeout -k 5 30 "$launcher" >"$H.first" 2>&1 &
pids=($!)
for ((tries = 0; tries < 100; tries++)); do
  [[ "$(readlink "/proc/${pids[0]}/exe")" == */VTR1 ]] && break
  sleep 0.1
done
rm -f "$D/.vextron-folder" "$D/.vextron.lock"
echo x >"$D/.vextron.lock"
run
expect_status 1
expect_err "VTR1: VEXTRON is already running in $D"
kill -0 "${pids[0]}" 2>/dev/null || fail "the first session ended"
kill -TERM "${pids[0]}"
wait "${pids[0]}" || fail "the first session ended with status $?"
pids=()

# --- a program started by hand in someone's folder deletes and leaves nothing
fresh "program by hand"
mkdir -p "$H/d"
cp "$build_dir/VEXTRON.DAT" "$H/d/"
for name in .notes.txt.tmp-123-4 .bashrc.tmp-1-1 .SCORES1.VEX.tmp-1-1; do echo x >"$H/d/$name"; done
before=$(ls -A "$H/d")
run bash -c "cd '$H/d' && exec '$build_dir/VTR1'"
expect_status 0
[ "$(ls -A "$H/d")" = "$before" ] || fail "the folder holds $(ls -A "$H/d" | tr '\n' ' ')"

if [ "$failures" -gt 0 ]; then exit 1; fi
echo "hostile folder: ok"
