#!/usr/bin/env bash
# The patch program finds the file it was made for by itself, under Wine through its real window:
# the right file beside it among files of other sizes (selected at start, named, patched), two
# right files (nothing selected), the right file in the start directory only, a file beside it
# that is already patched (named, not selected), a program made by hand with an IPS patch (no
# search) and with a BPS patch (its header and footer tell the file: found, patched, or already
# patched; a damaged one looks for nothing), and a close request while a large file of the right
# size is being read.
#   finding_test.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR
source "$(dirname "$0")/cases.sh" "$1" "$2"

# checked_case NAME: a folder with $PROGRAM.exe as mkselfpatch makes it, and nothing else; sets
# CASE.
checked_case() {
  CASE="$HARNESS_DIR/$1"
  mkdir -p "$CASE"
  checked_program >"$CASE/$PROGRAM.exe"
}

looking='status:      Status: looking for the file... (black)'

# bps_case NAME: a folder with $PROGRAM.exe made by hand, the product followed by a BPS patch from
# ORIGINAL to the expected result (mkselfpatch --bps-only), and nothing else; sets CASE.
bps_case() {
  local dir="$HARNESS_DIR/bps"
  mkdir -p "$dir"
  printf '%s' "$ORIGINAL" >"$dir/original"
  expected >"$dir/modified"
  "$NATIVE_DIR/mkselfpatch" --bps-only "$dir/original" "$dir/modified" "$dir/fix.bps" >/dev/null 2>&1 ||
    { echo "FAIL mkselfpatch --bps-only"; failures=$((failures + 1)); }
  CASE="$HARNESS_DIR/$1"
  mkdir -p "$CASE"
  cat "$PRODUCT" "$dir/fix.bps" >"$CASE/$PROGRAM.exe"
}

checked_case beside
printf '%s' "$ORIGINAL" >"$CASE/data.bin"
printf '0123456789ABCDE' >"$CASE/shorter.bin"
printf '0123456789ABCDEFG' >"$CASE/longer.bin"
start
drive "the right file beside the program is found and selected" "status:      Status: found data.bin (blue)
enabled: Patch! 1
message: Operation completed!
$done_" searched enabled:Patch! click:Patch! message status
check "the found file is patched" same_as_expected "$CASE/data.bin"
check "the others stay as they are" cmp -s "$CASE/shorter.bin" <(printf '0123456789ABCDE')
stop

checked_case two
printf '%s' "$ORIGINAL" >"$CASE/data.bin"
printf '%s' "$ORIGINAL" >"$CASE/copy.bin"
start
drive "two right files: nothing is selected" "$waiting
message: Please open the file..." searched click:Patch! message
stop

# A name longer than the status line is shortened in its middle, its end kept.
checked_case start-only
mkdir -p "$HARNESS_DIR/start-only-start"
long='The Legend of the Long File Name (Europe) (Rev 1).bin'
printf '%s' "$ORIGINAL" >"$HARNESS_DIR/start-only-start/$long"
start "$HARNESS_DIR/start-only-start"
seen="$(harness_run 180 "$DRIVER" "window:$PROGRAM" searched 2>/dev/null | tr -d '\r')"
shortened() { [[ "$seen" =~ ^"status:      Status: found The".*"...".*".bin (blue)"$ ]] || { echo "    saw: $seen"; return 1; }; }
check "the right file in the start directory alone is found, its name shortened" shortened
drive "and it is selected" "message: Operation completed!" click:Patch! message
check "the found file is patched" same_as_expected "$HARNESS_DIR/start-only-start/$long"
stop

checked_case patched
expected >"$CASE/d.bin"
start
drive "a file already patched is named and not selected" "status:      Status: patched: d.bin (black)
message: Please open the file..." searched click:Patch! message
check "the patched file stays as it is" same_as_expected "$CASE/d.bin"
stop

# A program made by hand with an IPS patch has no check data: it looks for nothing, even beside
# the right file.
new_case by-hand
start
drive "a program made by hand looks for nothing" "$waiting
message: Please open the file..." status click:Patch! message
stop

# A program made by hand with a BPS patch knows its file by the patch's header and footer: the
# right file among files of other sizes and one of its size but another CRC-32.
bps_case by-hand-bps
printf '%s' "$ORIGINAL" >"$CASE/data.bin"
printf '0123456789abcdef' >"$CASE/other.bin"
printf '0123456789ABCDE' >"$CASE/shorter.bin"
start
drive "a program made by hand with a BPS patch finds its file" "status:      Status: found data.bin (blue)
enabled: Patch! 1
message: Operation completed!
$done_" searched enabled:Patch! click:Patch! message status
check "the file found by the BPS patch is patched" same_as_expected "$CASE/data.bin"
check "the file of its size but another CRC-32 stays as it is" cmp -s "$CASE/other.bin" <(printf '0123456789abcdef')
stop

bps_case by-hand-bps-patched
expected >"$CASE/d.bin"
start
drive "beside a program made by hand with a BPS patch, a file already patched is named" \
  "status:      Status: patched: d.bin (black)
message: Please open the file..." searched click:Patch! message
check "the file already patched by the BPS patch stays as it is" same_as_expected "$CASE/d.bin"
stop

# A damaged BPS patch tells nothing: the program looks for nothing, and says nothing of it.
bps_case by-hand-bps-damaged
truncate -s -1 "$CASE/$PROGRAM.exe"
printf '%s' "$ORIGINAL" >"$CASE/data.bin"
start
drive "a program made by hand with a damaged BPS patch looks for nothing" "$waiting
message: Please open the file..." searched click:Patch! message
check "beside the damaged BPS patch the file stays as it is" unchanged "$CASE/data.bin"
stop

# The check data made to claim an ORIGINAL of 16 GiB, and a sparse file of that size beside the
# program: the window answers while the file is read, and closes as usual.
checked_case large
python3 - "$CASE/$PROGRAM.exe" <<'PY'
import sys, zlib
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
at = data.find(b'SPCHECK01')
assert at >= 0, 'no check data'
data[at + 9:at + 25] = b'%016X' % (16 << 30)
data[at + 57:at + 65] = b'%08X' % zlib.crc32(bytes(data[at:at + 57]))
open(path, 'wb').write(data)
PY
truncate -s 16G "$CASE/large.bin"
start
drive "the window answers while a large file is read" "$looking" status
drive "and closes as usual" "" close ended
check "nothing is left beside the program" missing "$CASE/$PROGRAM.exe_backup"
rm -f "$CASE/large.bin"

[ "$failures" -eq 0 ]
