#!/usr/bin/env bash
# The patch program under Wine with files the system refuses to change (made immutable with
# chattr +i, which Wine reports as "Access denied"):
# - a target refused for want of rights: the question whether to start the patch again as
#   administrator, with Yes, with No, and in the instance that the restart started. Wine gives
#   every program administrator rights, so these cases run elevation_stub.exe, the program with
#   a stand-in that says it has none and can get them, and whose restart records its parameters
#   before it starts the program again through the system;
# - the program, as it is, in a folder that refuses its self copy: the self copy goes to the
#   user's temporary folder instead, and is refused as the target there too.
# Usage: protected_folder_test.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR
source "$(dirname "$0")/cases.sh" "$1" "$2"
STUB="$WIN32_DIR/tests/wine-patch/elevation_stub.exe"
[ -f "$STUB" ] || { echo "missing $STUB" >&2; exit 1; }

immutable() { chattr +i "$1" && CLEANUP+=("chattr -i '$1' 2>/dev/null"); }

# question [TARGET]: the question for the target (default: data.bin of the case).
question() { echo "question: $(winpath "${1:-$CASE/data.bin}") cannot be changed without administrator rights. Start the patch again as administrator?"; }
# The restart's parameters as recorded: the earlier process, then the target in quotes.
restarted_for() {
  local line pattern='^--after=[0-9]+:[0-9]+ (.*)$'
  line="$(head -n 1 "$CASE/Game.exe.restarts")"
  [[ "$line" =~ $pattern ]] && [ "${BASH_REMATCH[1]}" = "\"$(winpath "$1")\"" ]
}
one_restart() { [ "$(wc -l <"$CASE/Game.exe.restarts")" = 1 ]; }

# The program that the restart started: once the first has ended, its window is the only one
# with the caption, and the driver waits for its process to end.
stop_restarted() {
  harness_run 60 "$DRIVER" window:Game close ended >/dev/null 2>&1 ||
    { echo "FAIL the restarted program did not end"; failures=$((failures + 1)); }
}

first_ended() {
  harness_wait "$PROGRAM_PID" 60 >/dev/null ||
    { echo "FAIL the first program did not end"; failures=$((failures + 1)); harness_end "$PROGRAM_PID"; }
}

IMAGE="$STUB"

# --- Yes: the program starts again, waits for the first to end, and patches ---------------------
new_case yes
immutable "$CASE/data.bin"
start
drive "select asks for administrator rights" "$dialog
$(question)" "click:Select file" "open:$(winpath "$CASE/data.bin")" question
# From here on the restarted program may write the target.
chattr -i "$CASE/data.bin"
drive "yes" "" press:Yes
first_ended
check "the restart names the earlier process and the target" restarted_for "$CASE/data.bin"
drive "the restarted program has the target selected" "$selected
enabled: Patch! 1" status enabled:Patch!
check "its self copy outlives the first program's close" cmp -s "$CASE/Game.exe" "$CASE/Game.exe_backup"
drive "and patches it" "message: Operation completed!
$done_" click:Patch! message status
check "patched by the restarted program" same_as_expected "$CASE/data.bin"
stop_restarted
check "one restart" one_restart

# --- Yes for a target named outside the code page, in a folder with spaces ---------------------
new_case yes-unicode
target="$CASE/Program Files (x86)/Łódź 日本 😀/Żółw-データ.bin"
mkdir -p "$(dirname "$target")"
mv "$CASE/data.bin" "$target"
immutable "$target"
start
drive "the question names the target as spelled" "$dialog
$(question "$target")" "click:Select file" "open:$(winpath "$target")" question
chattr -i "$target"
drive "yes" "" press:Yes
first_ended
check "the restart quotes the target as spelled" restarted_for "$target"
drive "the restarted program has it selected" "$selected" status
drive "and patches it" "message: Operation completed!" click:Patch! message
check "patched by the restarted program under its own name" same_as_expected "$target"
stop_restarted

# --- No: the handler ends as on the error --------------------------------------------------------
new_case no
immutable "$CASE/data.bin"
start
drive "no ends the selection" "$dialog
$(question)
$waiting
message: Please open the file..." "click:Select file" "open:$(winpath "$CASE/data.bin")" question press:No \
  status click:Patch! message
check "no restart" missing "$CASE/Game.exe.restarts"
check "target untouched after no" unchanged "$CASE/data.bin"
stop

# --- "Patch!" meets the refusal: the same question ---------------------------------------------
new_case patch
start
drive "select" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/data.bin")" status
immutable "$CASE/data.bin"
drive "patch asks for administrator rights" "$(question)
$selected" click:Patch! question press:No status
check "target untouched after the question" unchanged "$CASE/data.bin"
stop

# --- the restarted program is refused as well: the error only, no second restart ---------------
new_case refused-again
immutable "$CASE/data.bin"
start
drive "asks" "$dialog
$(question)" "click:Select file" "open:$(winpath "$CASE/data.bin")" question press:Yes
first_ended
drive "the restarted program shows the error only" "message: Cannot open $(winpath "$CASE/data.bin"): Access denied.
$waiting" message status
stop_restarted
check "one restart only" one_restart
check "target untouched when refused twice" unchanged "$CASE/data.bin"

# --- a folder is refused with the same code, but no rights would help -------------------------
new_case folder
mkdir "$CASE/folder"
start "$CASE" "$(winpath "$CASE/folder")"
drive "a folder: the error only" "message: Cannot open $(winpath "$CASE/folder"): Access denied.
$waiting" message status
check "no restart for a folder" missing "$CASE/Game.exe.restarts"
stop

# --- a program folder that refuses the self copy (the program as it is) -----------------------
IMAGE="$PRODUCT"
temporary_copy() { ls "$WINEPREFIX"/drive_c/users/*/Temp/Game.exe_backup 2>/dev/null; }

new_case read-only-folder
immutable "$CASE"
start
drive "select in a folder that refuses the self copy" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/data.bin")" status
check "the self copy is in the temporary folder" cmp -s "$CASE/Game.exe" "$(temporary_copy)"
check "and not beside the program" missing "$CASE/Game.exe_backup"
drive "patch from the temporary self copy" "message: Operation completed!
$done_" click:Patch! message status
check "patched from the temporary self copy" same_as_expected "$CASE/data.bin"
check "patching deletes the temporary self copy" test -z "$(temporary_copy)"
drive "select again" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/data.bin")" status
check "a new temporary self copy" test -n "$(temporary_copy)"
stop
check "closing deletes the temporary self copy" test -z "$(temporary_copy)"

# The self copy in the temporary folder is refused as the target like the one beside the program:
# one that an earlier run left there, before this run has made any (making one would overwrite
# it), and the one this run made.
self_copy_refused() {
  echo "message: $1 is the copy of this patch program that the patch is read from: it cannot be patched. Please choose the file to patch."
}
new_case temporary-copy-as-target
temporary="$(ls -d "$WINEPREFIX"/drive_c/users/*/Temp | head -n 1)"
cp "$CASE/Game.exe" "$temporary/Game.exe_backup"
# As the program names it: on drive C: of the prefix.
chosen="C:\\users\\$(basename "$(dirname "$temporary")")\\Temp\\Game.exe_backup"
immutable "$CASE"
start
for round in "left by an earlier run" "made by this run"; do
  drive "the temporary self copy $round is refused" "$dialog
$(self_copy_refused "$chosen")" "click:Select file" "open:$chosen" message
  check "the temporary self copy $round is still the program" cmp -s "$CASE/Game.exe" "$temporary/Game.exe_backup"
  [ "$round" = "left by an earlier run" ] && drive "select makes a temporary self copy" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/data.bin")" status
done
stop

echo "$failures failure(s)"
[ "$failures" = 0 ]
