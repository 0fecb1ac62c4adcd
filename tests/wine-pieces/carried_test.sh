#!/usr/bin/env bash
# One file is the whole release: a program made by mkselfpatch with a text (Polish and Japanese),
# music, a picture and an icon, copied alone into another folder under another name (as a
# browser renames a second download) and started from a third folder, shows the text exactly,
# plays the music at the sound server, draws the picture (compared on a screenshot) and carries
# the icon (read from its resources by the system). A BaseName.txt in the start directory, and
# else in the program's folder, still wins over the carried text. A program whose pieces are
# damaged shows the built-in description and still patches.
#   carried_test.sh WIN32_BUILD NATIVE_BUILD
set -euo pipefail
win32=$(realpath "$1") native=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/harness.sh"
. "$here/../wine-audio/pulse.sh"

driver="$win32/tests/wine-patch/patch_driver.exe"
for f in "$win32/selfpatch.exe" "$driver" "$win32/tests/wine-pieces/icon_driver.exe"; do
  [ -f "$f" ] || { echo "missing $f: build the Windows side first (make win32)" >&2; exit 1; }
done
audio_session_start
pulse_start "$HARNESS_DIR/pulse"
cd "$HARNESS_DIR"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }

# The author's files and the program, made in a folder of their own.
mkdir made elsewhere start
printf 'HELLO WORLD, THIS IS LEVEL 1\n' >made/game.bin
printf 'HELLO WORLD, THIS IS LEVEL 2\n' >made/game-fixed.bin
text='Łódź: zażółć gęślą jaźń
日本語のテキスト、ありがとう
the end'
printf '\xef\xbb\xbf%s\n' "$text" >made/readme.txt
"$native/mkdemoxm" made/music.xm >/dev/null
convert -size 320x224 gradient:orange-navy -fill white -draw 'rectangle 30,40 120,90' \
  -fill '#20C040' -draw 'circle 220,150 260,150' made/picture.png
convert -size 48x48 xc:none -fill '#C02020' -draw 'circle 24,24 24,3' made/icon.png
convert made/icon.png -define icon:auto-resize=48,32,16 made/icon.ico
"$native/mkselfpatch" --stub "$win32/selfpatch.exe" --txt made/readme.txt --xm made/music.xm \
  --picture made/picture.png --icon made/icon.ico made/game.bin made/game-fixed.bin made/fix.exe >/dev/null

# Alone, under the name a browser gives a second download.
name='fix (1)'
cp made/fix.exe "elsewhere/$name.exe"
program="$HARNESS_DIR/elsewhere/$name.exe"

start_program() {
  pushd start >/dev/null
  harness_launch "$program"
  PROGRAM_PID=$HARNESS_PID
  popd >/dev/null
}
memo() { harness_run 180 "$driver" "window:$name" memo 2>/dev/null | tr -d '\r'; }

pulse_record "$HARNESS_DIR/recorded.raw"
start_program
shown=$(memo)
[ "$shown" = "memo: $text" ] && ok "the carried text, exactly" || fail "the memo shows: $shown"
heard() { [ "$(pulse_sound "$HARNESS_DIR/recorded.raw")" -gt 0 ]; }
harness_wait_for 60 "the carried music at the sound server" heard && ok "the carried music plays" ||
  fail "no music"

# The picture's inside on a screenshot: the top left of the bitmap the window draws (the border
# takes a pixel on each side), which is the picture itself, as it is 320 x 224 already.
read -r _ left top width height < <(harness_run 60 "$driver" "window:$name" picture | tr -d '\r')
convert made/picture.png -crop "${width}x${height}+0+0" +repage expected.png
drawn() {
  harness_screenshot shot.png
  convert shot.png -crop "${width}x${height}+${left}+${top}" +repage drawn.png
  [ "$(compare -metric AE -fuzz 2% drawn.png expected.png null: 2>&1)" = 0 ]
}
harness_wait_for 60 "the carried picture on the screen" drawn && ok "the carried picture is drawn" ||
  fail "the picture differs in $(compare -metric AE -fuzz 2% drawn.png expected.png null: 2>&1) pixels"
harness_end "$PROGRAM_PID"
pulse_record_stop

harness_run 60 "$win32/tests/wine-pieces/icon_driver.exe" "$(harness_winpath "$program")" \
  "$(harness_winpath "$HARNESS_DIR/read.ico")" >icon.out || true
cmp -s read.ico made/icon.ico && ok "the carried icon, image for image" || fail "the icon: $(cat icon.out)"

# A text beside the program wins: in the program's folder, and over that in the start directory
# (UTF-16 there, as Notepad saves "Unicode").
printf 'Beside the program.\r\n' >"elsewhere/$name.txt"
start_program
shown=$(memo)
[ "$shown" = "memo: Beside the program." ] && ok "the text in the program's folder wins" ||
  fail "with a text in the program's folder the memo shows: $shown"
harness_end "$PROGRAM_PID"
printf 'W katalogu startowym: żółw, 亀' | iconv -f UTF-8 -t UTF-16 >"start/$name.txt"
start_program
shown=$(memo)
[ "$shown" = "memo: W katalogu startowym: żółw, 亀" ] && ok "the text in the start directory wins" ||
  fail "with a text in the start directory the memo shows: $shown"
harness_end "$PROGRAM_PID"

# Damaged pieces are left out, and the program still comes up and patches: the text made invalid
# UTF-8 (the built-in description instead), the picture's header saying 8 bits per pixel, the
# icon group naming an image that is not there.
name=broken
program="$HARNESS_DIR/elsewhere/$name.exe"
cp made/fix.exe "$program"
# The offset of the first match of a pattern of bytes in the program.
at() { LC_ALL=C grep -obUaP "$1" "$program" | head -1 | cut -d: -f1; }
text_at=$(at 'Łódź')
bitmap_at=$(at '\x28\x00\x00\x00\x40\x01\x00\x00\xe0\x00\x00\x00\x01\x00\x18\x00')
printf '\xff' | dd of="$program" bs=1 seek="$((text_at + 1))" conv=notrunc status=none
printf '\x08' | dd of="$program" bs=1 seek="$((bitmap_at + 14))" conv=notrunc status=none
# The group of three images, the first 48 pixels wide; its image number is its entry's last two bytes.
group_at=$(at '\x00\x00\x01\x00\x03\x00\x30\x30\x00\x00')
printf '\xe7\x03' | dd of="$program" bs=1 seek="$((group_at + 18))" conv=notrunc status=none
start_program
shown=$(memo)
case "$shown" in
  "memo:  The following executable patch was created by"*"selfpatch version $(cat "$here/../../VERSION")!"*)
    ok "a damaged text gives the built-in description" ;;
  *) fail "with a damaged text the memo shows: $shown" ;;
esac
cp made/game.bin start/game.bin
got=$(harness_run 180 "$driver" "window:$name" "click:Select file" "open:$(harness_winpath "$HARNESS_DIR/start/game.bin")" \
  status click:Patch! message 2>/dev/null | tr -d '\r')
cmp -s start/game.bin made/game-fixed.bin && ok "the program with damaged pieces patches" ||
  fail "the program with damaged pieces did not patch: $got"
harness_end "$PROGRAM_PID"

[ "$failures" = 0 ]
