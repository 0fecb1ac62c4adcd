#!/usr/bin/env bash
# mkselfpatch.exe under Wine as a patch author who double-clicks it: started as Explorer starts
# it (explorer_start.exe: no arguments, a console of its own) it shows its window; the patch
# window's driver chooses the files through the window's dialogs and makes the program, which
# then patches a copy of ORIGINAL through its own window, showing the text it carries. Started from a console (cmd) without
# arguments it stays the command-line tool, and so it does with arguments.
#   window_test.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR
source "$(dirname "$0")/../wine-patch/cases.sh" "$1" "$2"
STARTER="$WIN32_DIR/tests/wine-maker/explorer_start.exe"
[ -f "$STARTER" ] || { echo "missing $STARTER (build the Windows side first)" >&2; exit 1; }

# The author's folder, as the release archive leaves it, with the files to choose.
AUTHOR="$HARNESS_DIR/author"
mkdir -p "$AUTHOR"
cp "$WIN32_DIR/mkselfpatch.exe" "$WIN32_DIR/selfpatch.exe" "$AUTHOR/"
printf 'HELLO WORLD, THIS IS LEVEL 1\n' >"$AUTHOR/game.bin"
printf 'HELLO WORLD, THIS IS LEVEL 2\n' >"$AUTHOR/game-fixed.bin"
printf 'Fixes level 1.\r\n' >"$AUTHOR/readme.txt"
convert -size 100x60 xc:navy -fill orange -draw 'circle 50,30 50,5' "$AUTHOR/top.png"
convert -size 32x32 xc:none -fill '#C02020' -draw 'circle 16,16 16,2' "$AUTHOR/fix-icon.png"
# What the window must say and write: what the native tool says and writes, run on copies of the
# same files with the same stub, its folder in the messages standing for the author's.
REFERENCE="$HARNESS_DIR/reference"
mkdir -p "$REFERENCE"
cp "$AUTHOR/game.bin" "$AUTHOR/game-fixed.bin" "$AUTHOR/readme.txt" "$AUTHOR/top.png" "$AUTHOR/fix-icon.png" \
  "$REFERENCE/"
reference_said="$("$NATIVE_DIR/mkselfpatch" --stub "$WIN32_DIR/selfpatch.exe" --txt "$REFERENCE/readme.txt" \
  --picture "$REFERENCE/top.png" --icon "$REFERENCE/fix-icon.png" \
  "$REFERENCE/game.bin" "$REFERENCE/game-fixed.bin" "$REFERENCE/fix.exe" 2>&1)" ||
  { echo "the native mkselfpatch made no program: $reference_said" >&2; exit 1; }
author_folder="$(winpath "$AUTHOR")\\"
reference_said="${reference_said//"$REFERENCE/"/"$author_folder"}"
in_author() { winpath "$AUTHOR/$1"; }

cd "$AUTHOR" || exit 1
harness_launch "$STARTER" mkselfpatch.exe
PROGRAM_PID=$HARNESS_PID
PROGRAM=mkselfpatch
drive "nothing chosen: the command line's message" "message: mkselfpatch: expected ORIGINAL, MODIFIED and OUTPUT" \
  "click:Make patch program" message
# A picture that is no image is refused as the command line refuses it, and nothing is written.
refused_said="$("$NATIVE_DIR/mkselfpatch" --stub "$WIN32_DIR/selfpatch.exe" --picture "$AUTHOR/readme.txt" \
  "$AUTHOR/game.bin" "$AUTHOR/game-fixed.bin" "$HARNESS_DIR/refused.exe" 2>&1)"
refused_said="${refused_said//"$AUTHOR/readme.txt"/"$(in_author readme.txt)"}"
drive "a picture that is no image is refused" "dialog: ORIGINAL: the file as your users have it
dialog: MODIFIED: your changed copy of it
dialog: Picture at the top of its window (optional)
dialog: Save the patch program as
message: $refused_said" \
  click:Original... "open:$(in_author game.bin)" click:Modified... "open:$(in_author game-fixed.bin)" \
  click:Picture... "open:$(in_author readme.txt)" "click:Save as..." "open:$(in_author fix)" \
  "click:Make patch program" message
check "nothing written after the refusal" missing "$AUTHOR/fix.exe"
drive "make the program" "dialog: MODIFIED: your changed copy of it
dialog: Text shown in the patch program's window (optional)
dialog: Picture at the top of its window (optional)
dialog: Icon of the patch program (optional)
message: $reference_said" \
  click:Modified... "open:$(in_author game-fixed.bin)" click:Text... "open:$(in_author readme.txt)" \
  click:Picture... "open:$(in_author top.png)" click:Icon... "open:$(in_author fix-icon.png)" \
  "click:Make patch program" message
made_here() { (cd "$1" && ls fix.*); }
check "the files the native tool writes" [ "$(made_here "$AUTHOR")" = "$(made_here "$REFERENCE")" ]
for f in $(made_here "$REFERENCE"); do
  check "$f as the native tool writes it" cmp -s "$AUTHOR/$f" "$REFERENCE/$f"
done
harness_run 120 "$DRIVER" window:mkselfpatch close >/dev/null 2>&1
harness_wait "$PROGRAM_PID" "$HARNESS_PATIENCE"
check "the window closes with exit code 0" [ $? = 0 ]

# The program made through the window patches ORIGINAL into MODIFIED and shows the text.
CASE="$HARNESS_DIR/user"
mkdir -p "$CASE"
cp "$AUTHOR"/fix.* "$CASE/"
cp "$AUTHOR/game.bin" "$CASE/data.bin"
PROGRAM=fix
start
drive "the program made patches" "memo: Fixes level 1.

$dialog
$selected
message: Operation completed!" memo "click:Select file" "open:$(winpath "$CASE/data.bin")" status click:Patch! message
check "patched into MODIFIED" cmp -s "$CASE/data.bin" "$AUTHOR/game-fixed.bin"
stop

# From a console, without arguments: the usage on the console and exit code 1, no window.
usage="$(harness_run 120 cmd /c mkselfpatch.exe 2>&1 | tr -d '\r')"
status=${PIPESTATUS[0]}
check "from a console: usage" grep -q "^usage: mkselfpatch" <<<"$usage"
check "from a console: exit code 1" [ "$status" = 1 ]

# From a console with arguments: the command-line tool, as the release's other program.
version="$(head -n1 "$HARNESS_ROOT/VERSION")"
for tool in mkselfpatch ipsapply; do
  cp "$WIN32_DIR/$tool.exe" "$AUTHOR/" 2>/dev/null
  said="$(harness_run 120 cmd /c "$tool.exe" --version 2>&1 | tr -d '\r')"
  status=${PIPESTATUS[0]}
  check "$tool --version from a console" [ "$said" = "$tool $version
Copyright (C) 2027 the selfpatch developers; zlib licence" ]
  check "$tool --version exit code 0" [ "$status" = 0 ]
done

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
