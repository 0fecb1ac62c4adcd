# What the tests of the patch program under Wine share: the harness started, the driver, a case
# folder per case with a patch program and its target, and the checks. Source it from a test
# script: source cases.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR. A script may set IMAGE (default: the
# product) to the program that new_case appends the patch to.
set -uo pipefail
WIN32_DIR="$(cd "$1" && pwd)"
NATIVE_DIR="$(cd "$2" && pwd)"
PRODUCT="$WIN32_DIR/selfpatch.exe"
DRIVER="$WIN32_DIR/tests/wine-patch/patch_driver.exe"
HOLDFILE="$WIN32_DIR/tests/wine-patch/holdfile.exe"
for f in "$PRODUCT" "$DRIVER" "$HOLDFILE" "$NATIVE_DIR/mkselfpatch"; do
  [ -f "$f" ] || { echo "missing $f (build the Windows side first)" >&2; exit 1; }
done
# The patch starts right after the image, whose last four bytes must be its zero padding.
[ "$(tail -c 4 "$PRODUCT" | od -An -tx1 | tr -d ' \n')" = 00000000 ] ||
  { echo "$PRODUCT does not end with four zero bytes" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/../wine/harness.sh"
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

# Patches on stdout, made by mkselfpatch from ORIGINAL to what a command prints.
ORIGINAL='0123456789ABCDEF'
patch_to() {
  local dir="$HARNESS_DIR/ips"
  mkdir -p "$dir"
  printf '%s' "$ORIGINAL" >"$dir/original"
  "$@" >"$dir/modified"
  "$NATIVE_DIR/mkselfpatch" --ips-only "$dir/original" "$dir/modified" "$dir/patch.ips" >/dev/null 2>&1 ||
    { echo "FAIL mkselfpatch for $*" >&2; return 1; }
  cat "$dir/patch.ips"
}

# The usual target after patching, and the patch that makes it.
expected() { printf '01xyz56789!!!DEF\0\0\0\0END'; }
whole_patch() { patch_to expected; }

# The program as mkselfpatch makes it, whole (new_case with IMAGE=/dev/null): the stub carrying
# the check data of ORIGINAL and of the expected result in its resources, followed by the patch.
checked_program() {
  local dir="$HARNESS_DIR/checked"
  mkdir -p "$dir"
  printf '%s' "$ORIGINAL" >"$dir/original"
  expected >"$dir/modified"
  "$NATIVE_DIR/mkselfpatch" --stub "$PRODUCT" "$dir/original" "$dir/modified" "$dir/program.exe" >/dev/null 2>&1 ||
    { echo "FAIL mkselfpatch with check data" >&2; return 1; }
  cat "$dir/program.exe"
}

# The patch program's name without .exe, its window's caption.
PROGRAM=Game

# new_case NAME [PATCH_COMMAND]: a folder with $PROGRAM.exe (IMAGE followed by what the command
# prints, by default the usual patch) and data.bin; sets CASE (its Unix path).
new_case() {
  CASE="$HARNESS_DIR/$1"
  mkdir -p "$CASE"
  { cat "${IMAGE:-$PRODUCT}"; ${2:-whole_patch}; } >"$CASE/$PROGRAM.exe"
  printf '%s' "$ORIGINAL" >"$CASE/data.bin"
}

# start [DIR [ARGUMENTS...]]: starts the program of the case, from DIR (default: the case
# folder), with the arguments.
start() {
  pushd "${1:-$CASE}" >/dev/null || return 1
  [ $# -gt 0 ] && shift
  harness_launch "$CASE/$PROGRAM.exe" "$@"
  PROGRAM_PID=$HARNESS_PID
  popd >/dev/null
}

# drive NAME EXPECTED STEPS...: runs the driver and compares its transcript. Where two windows
# have the caption, WHICH names the one to drive (the driver's only:PROCESS or not:PROCESS).
WHICH=
drive() {
  local name="$1" expected="$2"
  shift 2
  local got
  got="$(harness_run 180 "$DRIVER" ${WHICH:+"$WHICH"} "window:$PROGRAM" "$@" 2>/dev/null | tr -d '\r')"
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
# The CRC-32 of a file, as 8 upper-case hexadecimal digits (from gzip's trailer).
crc_of() { gzip -c <"$1" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' \n' | tr a-f A-F; }
unchanged() { [ "$(cat "$1")" = "$ORIGINAL" ]; }
missing() { [ ! -e "$1" ]; }

# stop: closes the window and waits for the program to end by itself.
stop() {
  harness_run 120 "$DRIVER" ${WHICH:+"$WHICH"} "window:$PROGRAM" close >/dev/null 2>&1
  harness_wait "$PROGRAM_PID" "$HARNESS_PATIENCE" >/dev/null || { echo "FAIL program did not end"; failures=$((failures + 1)); harness_end "$PROGRAM_PID"; }
}

# hold PATH none|rw|read: another program holds PATH open (see holdfile.cpp); its PID in HOLDER.
hold() {
  harness_launch "$HOLDFILE" "$(winpath "$1")" "$2" "$(winpath "$CASE/held")"
  HOLDER=$HARNESS_PID
  harness_wait_file "$HARNESS_PATIENCE" "$CASE/held" "$HOLDER" || { echo "FAIL holdfile does not hold $1"; failures=$((failures + 1)); }
}

waiting='status:      Status: waiting... (black)'
selected='status:      Status: file selected! (blue)'
done_='status:      Status: done! (green)'
dialog='dialog:  Please open the file...'
replace_backup='question: data.bin_backup already exists and is not a copy of data.bin as it is now (it may be the only unpatched copy). Replace it with a copy of data.bin before patching? (Yes/No/Cancel, default: Cancel)'
