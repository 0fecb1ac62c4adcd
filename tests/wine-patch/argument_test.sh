#!/usr/bin/env bash
# The patch program under Wine started with a file on its command line (a file dropped on its
# icon, `fix.exe game.bin` in a console): once the window is shown, the file is selected as
# "Select file" selects the file chosen in the dialog, with the same messages and status.
# Usage: argument_test.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR
source "$(dirname "$0")/cases.sh" "$1" "$2"

# --- a full path with a space; then "Patch!" alone --------------------------------------------
new_case full
mkdir "$CASE/my files"
mv "$CASE/data.bin" "$CASE/my files/data.bin"
start "$CASE" "$(winpath "$CASE/my files/data.bin")"
drive "the file is selected once the window is shown" "$selected
enabled: Patch! 1" status enabled:Patch!
check "selecting made the self copy" cmp -s "$CASE/Game.exe" "$CASE/Game.exe_backup"
check "selecting does not write the file" unchanged "$CASE/my files/data.bin"
drive "patch! alone patches it" "message: Operation completed!
$done_" click:Patch! message status
check "patched" same_as_expected "$CASE/my files/data.bin"
check "self copy gone after patching" missing "$CASE/Game.exe_backup"
stop

# --- a name outside the code page, in a folder named so, relative to the start directory ------
new_case unicode
mkdir -p "$CASE/Łódź 日本 😀"
mv "$CASE/data.bin" "$CASE/Łódź 日本 😀/Żółw-データ.bin"
start "$CASE" "Łódź 日本 😀\Żółw-データ.bin"
drive "a name outside the code page is selected" "$selected" status
drive "and patched" "message: Operation completed!" click:Patch! message
check "patched under its own name" same_as_expected "$CASE/Łódź 日本 😀/Żółw-データ.bin"
stop
start "$CASE" "Łódź 日本 😀\Żółw-なし.bin"
drive "a missing name outside the code page, spelled as given" "message: Cannot open $(winpath "$CASE/Łódź 日本 😀/Żółw-なし.bin"): File not found." message
stop

# --- a name relative to the start directory, as typed in a console ----------------------------
new_case relative
mkdir -p "$HARNESS_DIR/relative-start"
mv "$CASE/data.bin" "$HARNESS_DIR/relative-start/data.bin"
start "$HARNESS_DIR/relative-start" data.bin
drive "a relative name is taken from the start directory" "$selected" status
drive "and patched there" "message: Operation completed!" click:Patch! message
check "patched in the start directory" same_as_expected "$HARNESS_DIR/relative-start/data.bin"
stop

# --- the same messages as "Select file" for a file it cannot select ---------------------------
new_case missing
start "$CASE" "$(winpath "$CASE/no such file.bin")"
drive "a missing file: the error that Select file shows" "message: Cannot open $(winpath "$CASE/no such file.bin"): File not found.
$waiting
message: Please open the file..." message status click:Patch! message
stop

new_case damaged "printf PATCH"
start "$CASE" "$(winpath "$CASE/data.bin")"
drive "a damaged patch: the error that Select file shows" "message: Cannot read from $(winpath "$CASE/Game.exe_backup"): The file ends in the middle of the patch.
$waiting" message status
check "target untouched" unchanged "$CASE/data.bin"
stop

# --- two files: nothing happens ----------------------------------------------------------------
new_case two
cp "$CASE/data.bin" "$CASE/other.bin"
start "$CASE" "$(winpath "$CASE/data.bin")" "$(winpath "$CASE/other.bin")"
drive "with two files nothing is selected" "$waiting
message: Please open the file..." status click:Patch! message
check "no self copy made" missing "$CASE/Game.exe_backup"
stop

echo "$failures failure(s)"
[ "$failures" = 0 ]
