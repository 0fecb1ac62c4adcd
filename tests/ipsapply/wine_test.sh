#!/usr/bin/env bash
# The Windows build of ipsapply under Wine with names outside the system code page: they arrive
# as they are spelled, the files they name are listed, backed up and patched (by an IPS patch
# program, and by a plain BPS file that bigbps, beside mkselfpatch, makes), and its messages
# spell them as the file system does, both into a pipe (UTF-8) and onto a console (wide text).
# A target refused for want of rights (immutable, "Access denied" under Wine) is named with the
# advice to run ipsapply as administrator. A plain IPS file patches as a patch program does.
# Usage: wine_test.sh WIN32_BUILD_DIR NATIVE_MKSELFPATCH
set -euo pipefail
win32="$(cd "$1" && pwd)"
mkselfpatch="$(realpath "$2")"
source "$(dirname "$0")/../wine/harness.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in "$win32/ipsapply.exe" "$win32/selfpatch.exe"; do [ -f "$f" ] || fail "$f is not built"; done

harness_start
# The harness's clean-up is not written for set -e.
trap 'set +e; harness_stop' EXIT
cd "$HARNESS_DIR"
folder='Użytkownik-日本-😀'
mkdir "$folder"
cp "$win32/ipsapply.exe" "$folder/"
printf 'HELLO WORLD, THIS IS LEVEL 1\n' >original.bin
printf 'HELLO WORLD, THIS IS LEVEL 2, AND MORE\n' >modified.bin
patch='Łatka-日本.exe'
target='Łódź-日本.bin'
"$mkselfpatch" --stub "$win32/selfpatch.exe" original.bin modified.bin "$folder/$patch" >/dev/null
cp original.bin "$folder/$target"
cd "$folder"

# Listing, backup and patching, each file named outside the code page.
status=0
harness_run 60 ./ipsapply.exe --list --backup "$patch" "$target" >listed.out 2>listed.err || status=$?
[ "$status" = 0 ] || fail "ipsapply.exe gave exit code $status: $(cat listed.err)"
# A file's CRC-32 in upper-case hex: gzip's trailer holds it, little-endian, as od reads it here.
crc32() { gzip -c "$1" | tail -c8 | od -An -tx4 -N4 | tr -d ' \n' | tr a-f A-F; }
# The stub's own picture and icon come last.
printf '1\t1B\t26\tExecute\ncheck data: ORIGINAL 29 bytes, CRC-32 %s\ncheck data: MODIFIED 39 bytes, CRC-32 %s\ncopier header: ORIGINAL after a 512-byte header, 541 bytes (--after-header)\ncarries: picture, 320 x 224 pixels\ncarries: icon, 32 pixels\n' \
  "$(crc32 ../original.bin)" "$(crc32 ../modified.bin)" >expected.out
cmp -s <(tr -d '\r' <listed.out) expected.out || fail "the listing: $(cat listed.out)"
printf 'Backup copy of the file: %s_backup\nOperation completed!\n' "$target" >expected.err
cmp -s <(tr -d '\r' <listed.err) expected.err || fail "the messages: $(cat listed.err)"
cmp -s "$target" ../modified.bin || fail "$target is not patched"
cmp -s "${target}_backup" ../original.bin || fail "${target}_backup does not hold the target as it was"
echo "ok   listed, backed up and patched $target"

# Run again (forced past "already patched"), --backup keeps the backup of the original, and
# nothing is patched.
status=0
harness_run 60 ./ipsapply.exe --backup --force "$patch" "$target" >again.out 2>again.err || status=$?
[ "$status" = 1 ] || fail "--backup over a different backup gave exit code $status"
[ "$(tr -d '\r' <again.err)" = "${target}_backup: A different backup copy is already there. Nothing was written; --replace-backup replaces it." ] ||
  fail "--backup over a different backup says: $(cat again.err)"
cmp -s "${target}_backup" ../original.bin || fail "--backup run twice replaced the backup of the original"
cmp -s "$target" ../modified.bin || fail "--backup run twice changed $target"
echo "ok   --backup run twice keeps the backup of the original"

# Undone from the backup through a temporary file and ReplaceFileW; the backup stays.
status=0
harness_run 60 ./ipsapply.exe --restore "$patch" "$target" >/dev/null 2>restored.err || status=$?
[ "$status" = 0 ] || fail "ipsapply.exe --restore gave exit code $status: $(cat restored.err)"
[ "$(tr -d '\r' <restored.err)" = "The unpatched file has been restored from ${target}_backup." ] ||
  fail "the restore says: $(cat restored.err)"
cmp -s "$target" ../original.bin || fail "$target is not the unpatched file again"
cmp -s "${target}_backup" ../original.bin || fail "${target}_backup changed"
[ ! -e "$target.selfpatch-temp" ] || fail "the temporary file is left"
echo "ok   restored $target from its backup"
# A plain BPS file for a target named outside the code page, with a backup kept by the replace
# (--replace-backup: the backup of the IPS run is there).
bigbps="$(dirname "$mkselfpatch")/bigbps"
mkdir ../bps
"$bigbps" 2 ../bps
cp ../bps/patch.bps 'Łatka-日本.bps'
cp ../bps/data.bin "$target"
status=0
harness_run 60 ./ipsapply.exe --backup --replace-backup 'Łatka-日本.bps' "$target" >bps.out 2>bps.err || status=$?
[ "$status" = 0 ] || fail "ipsapply.exe gave exit code $status for the BPS patch: $(cat bps.err)"
cmp -s <(tr -d '\r' <bps.err) expected.err || fail "the messages for the BPS patch: $(cat bps.err)"
cmp -s "$target" ../bps/expected.bin || fail "$target is not patched by the BPS patch"
cmp -s "${target}_backup" ../bps/data.bin || fail "${target}_backup does not hold the target before the BPS patch"
[ ! -e "$target.selfpatch-temp" ] || fail "the BPS patch left its temporary file"
echo "ok   a BPS patch applied to $target, the original kept as its backup"
# A plain IPS file, as --ips-only writes it, is a patch of its own.
"$mkselfpatch" --ips-only ../original.bin ../modified.bin 'Łatka-日本.ips' >/dev/null
cp ../original.bin plain.bin
status=0
harness_run 60 ./ipsapply.exe 'Łatka-日本.ips' plain.bin >/dev/null 2>plain.err || status=$?
[ "$status" = 0 ] || fail "a plain IPS file gave exit code $status: $(cat plain.err)"
cmp -s plain.bin ../modified.bin || fail "plain.bin is not patched by the plain IPS file"
echo "ok   a plain IPS file patches"

# A message names the missing file as it was given, into a pipe as UTF-8.
missing='brak-Ż-日本-😀.bin'
status=0
harness_run 60 ./ipsapply.exe "$patch" "$missing" >/dev/null 2>missing.err || status=$?
[ "$status" = 1 ] || fail "a missing target gave exit code $status"
[ "$(tr -d '\r' <missing.err)" = "Cannot open $missing: File not found." ] || fail "the message: $(cat missing.err)"
echo "ok   a pipe gets the message in UTF-8"

# A target the system refuses for want of rights: the error, then the way to them.
cp ../original.bin locked.bin
chattr +i locked.bin
status=0
harness_run 60 ./ipsapply.exe "$patch" locked.bin >/dev/null 2>locked.err || status=$?
chattr -i locked.bin
[ "$status" = 1 ] || fail "a refused target gave exit code $status"
[ "$(tr -d '\r' <locked.err)" = "Cannot open locked.bin: Access denied.
locked.bin cannot be changed without administrator rights. Run ipsapply again in a console started as administrator." ] ||
  fail "a refused target says: $(cat locked.err)"
cmp -s locked.bin ../original.bin || fail "the refused target changed"
echo "ok   a target refused for want of rights names the way to them"

# The same onto a console: Wine gives a program started on a terminal a console, whose code page
# (437 here) has none of these characters; written as wide text, the terminal gets them in UTF-8.
# Wine's console keeps one UTF-16 unit per cell, so it cannot show a character beyond U+FFFF.
missing='brak-Ż-日本.bin'
command="$(printf 'wine ./ipsapply.exe %q %q' "$patch" "$missing")"
shown="$(timeout -k 5 60 script -qec "$command" /dev/null </dev/null | sed 's/\x1b\[[?0-9;]*[A-Za-z]//g' | tr -d '\r')" || true
[ "$shown" = "Cannot open $missing: File not found." ] || fail "the console shows: $shown"
echo "ok   a console shows the message as spelled"
