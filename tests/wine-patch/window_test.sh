#!/usr/bin/env bash
# The patch program under Wine, driven through its real window by window_driver.exe: every case
# makes a patch program (the product with an IPS patch appended) and a target in its own folder,
# starts the program, runs the driver's steps and compares what the driver saw, and the files left
# behind, with what is expected. Usage: window_test.sh WIN32_BUILD_DIR
set -uo pipefail
WIN32_DIR="$(cd "$1" && pwd)"
HERE="$(cd "$(dirname "$0")" && pwd)"
PRODUCT="$WIN32_DIR/selfpatch.exe"
DRIVER="$WIN32_DIR/tests/wine-patch/window_driver.exe"
HOLDFILE="$WIN32_DIR/tests/wine-patch/holdfile.exe"
for f in "$PRODUCT" "$DRIVER" "$HOLDFILE"; do
  [ -f "$f" ] || { echo "missing $f (build the Windows side first)" >&2; exit 1; }
done
# The patch starts right after the image, whose last four bytes must be its zero padding.
[ "$(tail -c 4 "$PRODUCT" | od -An -tx1 | tr -d ' \n')" = 00000000 ] ||
  { echo "$PRODUCT does not end with four zero bytes" >&2; exit 1; }

source "$HERE/../wine/harness.sh"
harness_start || exit 1

failures=0
CLEANUP=()
cleanup() {
  local c
  for c in "${CLEANUP[@]}"; do eval "$c"; done
  harness_stop
}
trap cleanup EXIT

winpath() { local p="${1//\//\\}"; echo "Z:$p"; }

# IPS pieces as bytes on stdout.
data_record() { printf "\\x$(printf %02x $(($1 >> 16)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $(($1 & 255)))"
                printf "\\x00\\x$(printf %02x ${#2})%s" "$2"; }
rle_record() { printf "\\x$(printf %02x $(($1 >> 16)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $(($1 & 255)))"
               printf "\\x00\\x00\\x$(printf %02x $(($2 >> 8)))\\x$(printf %02x $(($2 & 255)))%s" "$3"; }

# The records of the usual patch, and the target before and after.
records() { data_record 2 xyz; rle_record 10 3 '!'; data_record 20 END; }
ORIGINAL='0123456789ABCDEF'
expected() { printf '01xyz56789!!!DEF\0\0\0\0END'; }

# new_case NAME [PATCH_BYTES_COMMAND]: a folder with Game.exe (the product + the patch) and
# data.bin; sets CASE (its Unix path).
new_case() {
  CASE="$HARNESS_DIR/$1"
  mkdir -p "$CASE"
  { cat "$PRODUCT"; printf 'PATCH'; ${2:-records}; printf 'EOF'; } >"$CASE/Game.exe"
  printf '%s' "$ORIGINAL" >"$CASE/data.bin"
}

# start [DIR]: starts Game.exe of the case, from DIR (default: the case folder).
start() {
  pushd "${1:-$CASE}" >/dev/null || return 1
  harness_launch "$CASE/Game.exe"
  PROGRAM_PID=$HARNESS_PID
  popd >/dev/null
}

# drive NAME EXPECTED STEPS...: runs the driver and compares its transcript.
drive() {
  local name="$1" expected="$2"
  shift 2
  local got
  got="$(harness_run 180 "$DRIVER" window:Game "$@" 2>/dev/null | tr -d '\r')"
  if [ "$got" != "$expected" ]; then
    echo "FAIL $name:"
    diff <(echo "$expected") <(echo "$got") | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check() {  # check NAME COMMAND...: a condition on the files
  local name="$1"
  shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}

same_as_expected() { cmp -s "$1" <(expected); }
unchanged() { [ "$(cat "$1")" = "$ORIGINAL" ]; }
missing() { [ ! -e "$1" ]; }

# stop: closes the window and waits for the program to end by itself.
stop() {
  harness_run 30 "$DRIVER" window:Game close >/dev/null 2>&1
  harness_wait "$PROGRAM_PID" 20 >/dev/null || { echo "FAIL program did not end"; failures=$((failures + 1)); harness_end "$PROGRAM_PID"; }
}

waiting='status:      Status: waiting... (black)'
selected='status:      Status: file selected! (blue)'
done_='status:      Status: done! (green)'
dialog='dialog:  Please open the file...'

# --- Select, patch, the self copy, close -------------------------------------------------------
new_case plain
start
drive "patch without a selection" "enabled: Patch! 1
message: Please open the file...
$waiting" enabled:Patch! click:Patch! message status
drive "select" "$dialog
$selected
enabled: Patch! 1" "click:Select file" "open:$(winpath "$CASE/data.bin")" status enabled:Patch!
check "select makes the self copy" cmp -s "$CASE/Game.exe" "$CASE/Game.exe_backup"
check "select does not write the target" unchanged "$CASE/data.bin"
drive "patch" "message: Operation completed!
$done_
enabled: Patch! 0" click:Patch! message status enabled:Patch!
check "patched bytes" same_as_expected "$CASE/data.bin"
check "self copy gone after patching" missing "$CASE/Game.exe_backup"
check "no target backup unless asked" missing "$CASE/data.bin_backup"
drive "cancelled dialog keeps the listing but clears the selection" "$dialog
message: Please open the file!
$done_
enabled: Patch! 0" "click:Select file" "open:$(winpath "$CASE/data.bin")" status cancel || true
stop
