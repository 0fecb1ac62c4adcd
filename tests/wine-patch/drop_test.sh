#!/usr/bin/env bash
# The patch program under Wine with files dropped on its open window (a real WM_DROPFILES, made
# inside the program as the shell makes it): one file is selected as a file dropped on the
# program's icon, with the same checks and messages, and "Patch!" patches it; more than one is
# refused and leaves nothing selected; a drop while a message waits is let go.
# Usage: drop_test.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR
source "$(dirname "$0")/cases.sh" "$1" "$2"
[ -f "$WIN32_DIR/tests/wine-patch/program_probe.dll" ] || { echo "missing program_probe.dll beside the driver" >&2; exit 1; }
one='message: Please drop one file.'

# --- a file in a folder with a space, then "Patch!" -------------------------------------------
new_case dropped
mkdir "$CASE/my files"
mv "$CASE/data.bin" "$CASE/my files/data.bin"
start
drive "a dropped file is selected" "$selected
enabled: Patch! 1" "drop:$(winpath "$CASE/my files/data.bin")" status enabled:Patch!
check "selecting made the self copy" cmp -s "$CASE/Game.exe" "$CASE/Game.exe_backup"
check "selecting does not write the file" unchanged "$CASE/my files/data.bin"
drive "patch! patches it" "message: Operation completed!
$done_" click:Patch! message status
check "patched" same_as_expected "$CASE/my files/data.bin"
check "self copy gone after patching" missing "$CASE/Game.exe_backup"
stop

# --- a name outside the code page; the program itself --------------------------------------------
new_case unicode
mkdir -p "$CASE/Łódź 日本 😀"
mv "$CASE/data.bin" "$CASE/Łódź 日本 😀/Żółw-データ.bin"
start
drive "the program itself is refused as when dropped on its icon" "message: $(winpath "$CASE/Game.exe") is this patch program itself: it cannot be patched. Please choose the file to patch.
$waiting" "drop:$(winpath "$CASE/Game.exe")" message status
drive "a name outside the code page is selected and patched" "$selected
message: Operation completed!" "drop:$(winpath "$CASE/Łódź 日本 😀/Żółw-データ.bin")" status click:Patch! message
check "patched under its own name" same_as_expected "$CASE/Łódź 日本 😀/Żółw-データ.bin"
stop

# --- two files: refused, and the earlier selection is gone too -----------------------------------
new_case two
cp "$CASE/data.bin" "$CASE/other.bin"
start
drive "two files are refused" "$one
$waiting
message: Please open the file..." "drop:$(winpath "$CASE/data.bin")|$(winpath "$CASE/other.bin")" message status \
  click:Patch! message
check "no self copy for two files" missing "$CASE/Game.exe_backup"
drive "two files after a selection leave nothing selected" "$selected
$one
message: Please open the file..." "drop:$(winpath "$CASE/data.bin")" status \
  "drop:$(winpath "$CASE/data.bin")|$(winpath "$CASE/other.bin")" message click:Patch! message
check "nothing written after two files" unchanged "$CASE/data.bin"
check "nor to the other" unchanged "$CASE/other.bin"
stop

# --- a drop while a message waits -----------------------------------------------------------------
new_case busy
start
drive "a drop while a message waits is let go" "question: Please open the file...
message: Please open the file...
$waiting" click:Patch! question "drop:$(winpath "$CASE/data.bin")" sync message status
check "no self copy for the drop let go" missing "$CASE/Game.exe_backup"
stop

echo "$failures failure(s)"
[ "$failures" = 0 ]
