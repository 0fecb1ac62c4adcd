#!/usr/bin/env bash
# The Windows build of mkselfpatch under Wine, end to end: it makes a patch program from the stub
# beside it, copies the text and the music beside the program, and the program patches a copy of
# ORIGINAL into MODIFIED (applied with the native ipsapply). Also a refusal, an unwritable OUTPUT,
# one refused for want of rights (an immutable folder, "Access denied" under Wine), and the same
# patch as the native build.
# Usage: wine_test.sh WIN32_BUILD_DIR NATIVE_MKSELFPATCH IPSAPPLY
set -euo pipefail
win32="$(cd "$1" && pwd)"
native="$(realpath "$2")"
ipsapply="$(realpath "$3")"
source "$(dirname "$0")/../wine/harness.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$win32/mkselfpatch.exe" ] || fail "$win32/mkselfpatch.exe is not built"
# Exit code 77 tells CTest the test was skipped: the stub comes from the shell's build.
[ -f "$win32/selfpatch.exe" ] || { echo "SKIP: the stub $win32/selfpatch.exe is not built" >&2; exit 77; }

harness_start
# The harness's clean-up is not written for set -e.
trap 'set +e; harness_stop' EXIT
cd "$HARNESS_DIR"

head -c 300000 /dev/urandom >original.bin
cp original.bin modified.bin
for at in 0 17 4096 150000 299999; do
  printf '\x5a\xa5' | dd of=modified.bin bs=1 seek=$at conv=notrunc status=none
done
head -c 70000 /dev/zero | tr '\0' 'R' | dd of=modified.bin bs=1 seek=200000 conv=notrunc status=none
head -c 5000 /dev/urandom >>modified.bin
printf 'Fixes the thing.\r\n' >notes.txt
head -c 1000 /dev/urandom >song.xm

# A Windows path with a folder and a dotted name: the copies are out\fix.v2.txt and out\fix.v2.xm.
mkdir out
harness_run 120 "$win32/mkselfpatch.exe" --txt-beside notes.txt --xm-beside song.xm original.bin modified.bin \
  'out\fix.v2.exe' >made.out 2>made.err || fail "mkselfpatch.exe failed: $(cat made.err)"
grep -q "wrote 'out.fix.v2.exe'" made.out || fail "no summary: $(cat made.out)"
"$ipsapply" --list out/fix.v2.exe | grep -q '^check data: ORIGINAL 300000 bytes' ||
  fail "the program carries no check data"
cmp notes.txt out/fix.v2.txt || fail "out/fix.v2.txt is not a copy of notes.txt"
cmp song.xm out/fix.v2.xm || fail "out/fix.v2.xm is not a copy of song.xm"
cp original.bin target.bin
"$ipsapply" out/fix.v2.exe target.bin >/dev/null 2>&1 || fail "ipsapply could not apply the program"
cmp target.bin modified.bin || fail "the patched copy differs from MODIFIED"

# Both builds make the same patch.
harness_run 120 "$win32/mkselfpatch.exe" --ips-only original.bin modified.bin win.ips >/dev/null \
  || fail "--ips-only failed"
"$native" --ips-only original.bin modified.bin native.ips >/dev/null
cmp win.ips native.ips || fail "the Windows and the native build made different patches"
# What follows the program's image is the patch alone.
tail -c "$(stat -c %s win.ips)" out/fix.v2.exe | cmp -s - win.ips || fail "the program does not end in the patch"
"$native" --stub "$win32/selfpatch.exe" original.bin modified.bin native.exe >/dev/null
cmp out/fix.v2.exe native.exe || fail "the Windows and the native build made different programs"

# Both builds carry the same pieces: the same text, music, picture and icon in the same program.
printf '\xef\xbb\xbfZa\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 \xe6\x97\xa5\xe6\x9c\xac\n' >opis.txt
"$(dirname "$native")/mkdemoxm" demo.xm >/dev/null
convert -size 100x70 gradient:yellow-navy picture.png
convert -size 40x40 xc:none -fill red -draw 'circle 20,20 20,3' icon.png
harness_run 120 "$win32/mkselfpatch.exe" --txt opis.txt --xm demo.xm --picture picture.png --icon icon.png \
  original.bin modified.bin carried-win.exe >/dev/null 2>carried.err || fail "mkselfpatch.exe with pieces: $(cat carried.err)"
"$native" --stub "$win32/selfpatch.exe" --txt opis.txt --xm demo.xm --picture picture.png --icon icon.png \
  original.bin modified.bin carried-native.exe >/dev/null
cmp carried-win.exe carried-native.exe || fail "the Windows and the native build carry the pieces differently"
"$ipsapply" --list carried-win.exe | grep -qx 'carries: icon, 16, 24, 32, 48, 64, 256 pixels' ||
  fail "the program made under Wine carries no icon of the usual sizes"

# Refusals leave OUTPUT alone and no temporary file behind.
head -c 299999 original.bin >shorter.bin
printf 'old' >kept.exe
set +e
harness_run 120 "$win32/mkselfpatch.exe" original.bin shorter.bin kept.exe >/dev/null 2>refused.err
status=$?
harness_run 120 "$win32/mkselfpatch.exe" original.bin modified.bin 'no\such\folder\fix.exe' \
  >/dev/null 2>unwritable.err
status2=$?
mkdir locked
chattr +i locked
harness_run 120 "$win32/mkselfpatch.exe" original.bin modified.bin 'locked\fix.exe' >/dev/null 2>locked.err
status3=$?
chattr -i locked
set -e
[ "$status" = 1 ] || fail "a shorter MODIFIED gave exit code $status"
grep -q "never truncates" refused.err || fail "refusal says: $(cat refused.err)"
[ "$(cat kept.exe)" = old ] || fail "a refused run changed OUTPUT"
[ "$status2" = 1 ] || fail "an unwritable OUTPUT gave exit code $status2"
grep -q "cannot write OUTPUT" unwritable.err || fail "unwritable OUTPUT says: $(cat unwritable.err)"
[ "$status3" = 1 ] || fail "an OUTPUT refused for want of rights gave exit code $status3"
grep -q "cannot write OUTPUT 'locked.fix.exe': Access denied; nothing was written there. locked.fix.exe cannot be changed without administrator rights. Run mkselfpatch again in a console started as administrator" locked.err ||
  fail "an OUTPUT refused for want of rights says: $(cat locked.err)"
if ls ./*.tmp >/dev/null 2>&1; then fail "temporary files left: $(ls ./*.tmp)"; fi
# Names outside the system code page arrive as they are spelled, name the files written, and the
# messages spell them so.
folder='wyjście-日本'
mkdir "$folder"
cp original.bin 'Łódź-日本.bin'
cp modified.bin 'Łódź-日本-fixed.bin'
cp notes.txt 'opis-Ż.txt'
harness_run 120 "$win32/mkselfpatch.exe" --txt-beside 'opis-Ż.txt' 'Łódź-日本.bin' 'Łódź-日本-fixed.bin' \
  "$folder\\Łatka-😀.exe" >named.out 2>named.err || fail "mkselfpatch.exe failed on such names: $(cat named.err)"
grep -qF "copied 'opis-Ż.txt' to '$folder\Łatka-😀.txt'" named.out || fail "no copy reported: $(cat named.out)"
grep -qF "wrote '$folder\Łatka-😀.exe'" named.out || fail "no summary: $(cat named.out)"
cmp notes.txt "$folder/Łatka-😀.txt" || fail "the text is not beside the program under its name"
cp original.bin target.bin
"$ipsapply" "$folder/Łatka-😀.exe" target.bin >/dev/null 2>&1 || fail "ipsapply could not apply the program"
cmp target.bin modified.bin || fail "the program named outside the code page does not patch ORIGINAL into MODIFIED"
set +e
harness_run 120 "$win32/mkselfpatch.exe" 'brak-日本.bin' modified.bin out.exe >/dev/null 2>missing.err
status=$?
set -e
[ "$status" = 1 ] || fail "a missing ORIGINAL gave exit code $status"
grep -qF "cannot read ORIGINAL 'brak-日本.bin': File not found" missing.err || fail "the missing ORIGINAL: $(cat missing.err)"
echo "mkselfpatch.exe under Wine: ok"
