#!/usr/bin/env bash
# The self copy belongs to one running program. Under Wine as an ordinary user (root ignores the
# read-only attribute and folder permissions):
# - a read-only program (a CD, a file marked read-only), in a writable folder and in a read-only
#   one: it patches, and leaves no self copy behind, beside it or in the temporary folder;
# - two programs of one name in two read-only folders, whose self copies both go to the temporary
#   folder: each patches its own target with its own patch;
# - two instances of one program: closing the second leaves the first its self copy;
# - a program ended from outside after "Select file": the system deletes its self copy;
# - a target that another program holds open for reading and writing: selected by the check data,
#   patched and read back.
# Each case starts with no self copy in the temporary folder, so that it stands on its own.
# Usage: own_copy_test.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR [CASE...]   (read-only, one-name,
# instances, ended, held-target; none: all of them)
source "$(dirname "$0")/../wine/harness.sh"
harness_as_user "$0" "$@" || exit 1
source "$(dirname "$0")/cases.sh" "$1" "$2"
CASES=("${@:3}")

temporary="$(ls -d "$WINEPREFIX"/drive_c/users/*/Temp | head -n 1)"
# part NAME: whether the case NAME runs; it then starts without a self copy in the temporary folder.
part() {
  [ ${#CASES[@]} -eq 0 ] || [[ " ${CASES[*]} " == *" $1 "* ]] || return 1
  rm -f "$temporary"/Game.exe_backup*
}
# The self copies there are, beside the program of the case and in the temporary folder.
copies() { ls "$CASE"/Game.exe_backup* "$temporary"/Game.exe_backup* 2>/dev/null; }
none_left() { [ -z "$(copies)" ]; }
# The number of the process of the window the driver finds (the only one).
process_of_window() {
  harness_run 60 "$DRIVER" "window:$PROGRAM" process | tr -d '\r' | sed -n 's/^process: //p'
}
# Moves the window that is not the first's to the left edge, off the first one's status line,
# whose drawn colour the driver reads from the screen.
move_aside() { WHICH="not:$first_process" drive "the second window moves aside" "" move:0,0; }
select_in() {  # select_in NAME FOLDER: "Select file" chooses FOLDER/data.bin
  drive "$1" "$dialog
$selected" "click:Select file" "open:$(winpath "$2/data.bin")" status
}
patch_in() {  # patch_in NAME
  drive "$1" "message: Operation completed!
$done_" click:Patch! message status
}

# --- a read-only program --------------------------------------------------------------------------
if part read-only; then
for folder in writable read-only; do
  new_case "read-only-program-in-a-$folder-folder"
  chmod 444 "$CASE/Game.exe"
  [ "$folder" = read-only ] && chmod 555 "$CASE"
  start
  select_in "a read-only program in a $folder folder selects" "$CASE"
  if [ "$folder" = writable ]; then
    check "its self copy is beside it" cmp -s "$CASE/Game.exe" "$CASE/Game.exe_backup"
  else
    check "its self copy is in the temporary folder" cmp -s "$CASE/Game.exe" "$temporary/Game.exe_backup"
  fi
  patch_in "and patches"
  check "patched by the read-only program in a $folder folder" same_as_expected "$CASE/data.bin"
  check "no self copy left after patching" none_left
  select_in "selects again" "$CASE"
  stop
  check "no self copy left after closing" none_left
  chmod 755 "$CASE"
done
fi

# --- two programs of one name in two read-only folders ------------------------------------------
if part one-name; then
other() { printf '0123OTHER9ABCDEF'; }
other_patch() { patch_to other; }
new_case one-name/first
first="$CASE"
new_case one-name/second other_patch
second="$CASE"
chmod 555 "$first" "$second"
CASE="$first"
start
first_pid=$PROGRAM_PID
first_process="$(process_of_window)"
CASE="$second"
start
second_pid=$PROGRAM_PID
move_aside
WHICH="only:$first_process" select_in "the first program selects" "$first"
WHICH="not:$first_process" select_in "the second program selects" "$second"
WHICH="only:$first_process" patch_in "the first program patches"
WHICH="not:$first_process" patch_in "the second program patches"
check "the first program's patch in its target" same_as_expected "$first/data.bin"
check "the second program's patch in its target" cmp -s "$second/data.bin" <(other)
PROGRAM_PID=$second_pid WHICH="not:$first_process" stop
PROGRAM_PID=$first_pid WHICH="only:$first_process" stop
check "no self copy left by either program" none_left
chmod 755 "$first" "$second"
fi

# --- two instances of one program ----------------------------------------------------------------
if part instances; then
new_case instances
start
first_pid=$PROGRAM_PID
first_process="$(process_of_window)"
WHICH="only:$first_process" select_in "the first instance selects" "$CASE"
start
second_pid=$PROGRAM_PID
move_aside
WHICH="not:$first_process" select_in "the second instance selects" "$CASE"
check "two self copies" test "$(copies | wc -l)" = 2
PROGRAM_PID=$second_pid WHICH="not:$first_process" stop
check "closing the second instance leaves the first its self copy" \
  test "$(copies)" = "$CASE/Game.exe_backup"
WHICH="only:$first_process" patch_in "the first instance patches"
check "patched by the first instance" same_as_expected "$CASE/data.bin"
PROGRAM_PID=$first_pid stop
check "no self copy left by either instance" none_left
fi

# --- a program ended from outside ----------------------------------------------------------------
if part ended; then
new_case ended
start
select_in "select" "$CASE"
check "the self copy is there" cmp -s "$CASE/Game.exe" "$CASE/Game.exe_backup"
drive "the program is ended" "" kill ended
check "the system deletes the self copy of the ended program" \
  harness_wait_for "$HARNESS_PATIENCE" "the self copy to go" none_left
harness_wait "$PROGRAM_PID" "$HARNESS_PATIENCE" >/dev/null
fi

# --- a target that another program holds open for reading and writing ----------------------------
if part held-target; then
IMAGE=/dev/null new_case held-target checked_program
hold "$CASE/data.bin" rw
start
select_in "a target held open for reading and writing is selected" "$CASE"
patch_in "patched and read back"
check "the held target is patched" same_as_expected "$CASE/data.bin"
harness_end "$HOLDER"
stop
fi

echo "$failures failure(s)"
[ "$failures" = 0 ]
