#!/usr/bin/env bash
# The patch program under Wine, driven through its real window by patch_driver.exe: every case
# makes a patch program (the product with an IPS patch appended) and a target in its own folder,
# starts the program, runs the driver's steps and compares what the driver saw, and the files left
# behind, with what is expected. The cases come in parts (paths: the main paths; bad-patches:
# patches that cannot be used; file-errors; names: names outside the system code page; own-files;
# backup-questions; foreign-messages; check-data; huge-patch; bps: programs carrying a BPS patch;
# shrinking: patches that cut the file; undo; read-only; headers: copier headers; revisions: another
# file of the same size), which run side by side as tests of their own.
#   window_test.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR [PART...]   (no PART: all of them)
source "$(dirname "$0")/cases.sh" "$1" "$2"
PARTS=("${@:3}")
part() { [ ${#PARTS[@]} -eq 0 ] || [[ " ${PARTS[*]} " == *" $1 "* ]]; }

# The same patch cut inside its last record, and cut right after the marker; a patch without
# records.
cut_patch() { whole_patch | head -c -5; }
header_only() { whole_patch | head -c 5; }
empty_patch() { patch_to printf '%s' "$ORIGINAL"; }
# Four runs of 64 KB after the usual changes: more than the small disk holds.
big_modified() { expected; head -c 77 /dev/zero; head -c 262140 /dev/zero | tr '\0' Z; }
big_patch() { patch_to big_modified; }

# The program as mkselfpatch makes it, whole, for a patch from ORIGINAL to what a command prints:
# the stub carrying the check data of both files in its resources, followed by the patch (a case
# takes it with IMAGE=/dev/null). checked_program: to the expected result.
program_to() {
  local dir="$HARNESS_DIR/checked"
  mkdir -p "$dir"
  printf '%s' "$ORIGINAL" >"$dir/original"
  "$@" >"$dir/modified"
  "$NATIVE_DIR/mkselfpatch" --stub "$PRODUCT" "$dir/original" "$dir/modified" "$dir/program.exe" >/dev/null 2>&1 ||
    { echo "FAIL mkselfpatch with check data for $*" >&2; return 1; }
  cat "$dir/program.exe"
}
checked_program() { program_to expected; }

# A copier header of 512 bytes of one character, and the question on a file that has one which
# the patch's file lacks.
header() { head -c 512 /dev/zero | tr '\0' "$1"; }
added_question='question: This file has a 512-byte copier header that the file this patch was made for does not have. Patch it after the header? (default: No)'

# --- select, patch, the self copy ----------------------------------------------------------------
if part paths; then
new_case plain
start
drive "patch without a selection" "enabled: Patch! 1
message: Please open the file...
$waiting" enabled:Patch! click:Patch! message status
drive "select" "$dialog
$selected
enabled: Patch! 1" "click:Select file" "open:$(winpath "$CASE/data.bin")" status enabled:Patch!
check "select makes the self copy" cmp -s "$CASE/Game.exe" "$CASE/Game.exe_backup"
check "select does not write the target" unchanged "$CASE/data.bin"
drive "patch" "message: Operation completed!
$done_
enabled: Patch! 0" click:Patch! message status enabled:Patch!
check "patched bytes" same_as_expected "$CASE/data.bin"
check "self copy gone after patching" missing "$CASE/Game.exe_backup"
check "no target backup unless asked" missing "$CASE/data.bin_backup"
stop
fi

# --- started elsewhere; a cancelled dialog; closing deletes the self copy ------------------------
if part paths; then
new_case elsewhere
mkdir -p "$HARNESS_DIR/elsewhere-start"
start "$HARNESS_DIR/elsewhere-start"
drive "select from another start directory" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/data.bin")" status
check "self copy beside the program" cmp -s "$CASE/Game.exe" "$CASE/Game.exe_backup"
check "no self copy in the start directory" missing "$HARNESS_DIR/elsewhere-start/Game.exe_backup"
drive "cancelled dialog keeps the listing, clears the selection" "message: Please open the file!
$selected
enabled: Patch! 1
message: Please open the file...
$selected" "click:Select file" cancel message status enabled:Patch! click:Patch! message status
check "nothing written after the cancelled dialog" unchanged "$CASE/data.bin"
stop
check "closing deletes the self copy" missing "$CASE/Game.exe_backup"
fi

# --- backups --------------------------------------------------------------------------------------
if part paths; then
new_case backup
start
drive "patch with a backup" "$dialog
message: Backup copy of the file: data.bin_backup
message: Operation completed!
$done_" "click:Create a backup copy of the file" "click:Select file" "open:$(winpath "$CASE/data.bin")" \
  click:Patch! message message status
check "backup holds the target as it was" unchanged "$CASE/data.bin_backup"
check "patched after the backup" same_as_expected "$CASE/data.bin"
# The backup from the first patching now differs from the target: replaced only when the user
# says so (the backup questions part answers No as well).
drive "second backup replaces the first" "$dialog
$replace_backup
message: Backup copy of the file: data.bin_backup
message: Operation completed!" "click:Select file" "open:$(winpath "$CASE/data.bin")" click:Patch! answer:Yes \
  message message
check "backup holds the target after the first patching" same_as_expected "$CASE/data.bin_backup"
stop
fi

# --- patches that cannot be read ------------------------------------------------------------------
if part bad-patches; then
for variant in "no-marker" "cut" "marker-at-the-end"; do
  case $variant in
    no-marker) new_case "$variant" true; reason="No patch was found in the file" ;;
    cut) new_case "$variant" cut_patch; reason="The file ends in the middle of the patch" ;;
    marker-at-the-end) new_case "$variant" header_only; reason="The file ends in the middle of the patch" ;;
  esac
  start
  drive "select refuses a patch program: $variant" "$dialog
message: Cannot read from $(winpath "$CASE/Game.exe_backup"): $reason.
$waiting
enabled: Patch! 1
message: Please open the file..." "click:Select file" "open:$(winpath "$CASE/data.bin")" message status \
    enabled:Patch! click:Patch! message
  check "target untouched: $variant" unchanged "$CASE/data.bin"
  stop
done
fi

# --- targets that cannot be opened for writing ----------------------------------------------------
if part file-errors; then
new_case held
hold "$CASE/data.bin" none
start
drive "select refuses a target held open without sharing" "$dialog
message: Cannot open $(winpath "$CASE/data.bin"): Sharing violation.
$waiting" "click:Select file" "open:$(winpath "$CASE/data.bin")" message status
stop
harness_end "$HOLDER"
check "held target untouched" unchanged "$CASE/data.bin"

new_case read-only
chattr +i "$CASE/data.bin" && CLEANUP+=("chattr -i '$CASE/data.bin'")
start
drive "select refuses a read-only target" "$dialog
message: Cannot open $(winpath "$CASE/data.bin"): Access denied.
$waiting" "click:Select file" "open:$(winpath "$CASE/data.bin")" message status
stop
chattr -i "$CASE/data.bin"
check "read-only target untouched" unchanged "$CASE/data.bin"
fi

# --- the self copy or the target changed after "Select file" --------------------------------------
if part bad-patches; then
new_case changed
start
drive "select before the self copy is damaged" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/data.bin")" status
{ cat "$PRODUCT"; cut_patch; } >"$CASE/Game.exe_backup"
drive "patch refuses a damaged self copy before writing" "message: Cannot read from $(winpath "$CASE/Game.exe_backup"): The file ends in the middle of the patch.
$selected
enabled: Patch! 1" click:Patch! message status enabled:Patch!
check "target untouched by the damaged self copy" unchanged "$CASE/data.bin"
check "damaged self copy kept" test -e "$CASE/Game.exe_backup"
rm "$CASE/Game.exe_backup"
drive "patch without the self copy" "message: Cannot open $(winpath "$CASE/Game.exe_backup"): File not found." click:Patch! message
cp "$CASE/Game.exe" "$CASE/Game.exe_backup"
rm "$CASE/data.bin"
drive "patch without the target" "message: Cannot open $(winpath "$CASE/data.bin"): File not found.
$selected" click:Patch! message status
check "missing target not created" missing "$CASE/data.bin"
stop
fi

# --- the disk fills up while patching -------------------------------------------------------------
if part file-errors; then
new_case full-disk big_patch
mkdir -p "$CASE/disk"
mount -t tmpfs -o size=64k tmpfs "$CASE/disk" && CLEANUP+=("mountpoint -q '$CASE/disk' && umount '$CASE/disk'")
printf '%s' "$ORIGINAL" >"$CASE/disk/data.bin"
start
drive "patch on a full disk" "$dialog
$selected
message: Cannot write to $(winpath "$CASE/disk/data.bin"): Disk full.
$selected
enabled: Patch! 1" "click:Select file" "open:$(winpath "$CASE/disk/data.bin")" status click:Patch! message status enabled:Patch!
check "self copy kept after the write error" test -e "$CASE/Game.exe_backup"
check "records before the full disk stay" test "$(head -c 5 "$CASE/disk/data.bin")" = "01xyz"
stop
umount "$CASE/disk"
fi

# --- the self copy is the program's own -----------------------------------------------------------
if part file-errors; then
# No other program may open it for writing (holdfile asks for reading and writing, sharing both).
new_case own-self-copy
start
drive "select" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/data.bin")" status
# True when holdfile ends without holding the file.
cannot_hold() {
  harness_launch "$HOLDFILE" "$(winpath "$1")" rw "$(winpath "$CASE/held")"
  local holder=$HARNESS_PID
  harness_wait_file "$HARNESS_PATIENCE" "$CASE/held" "$holder" 2>/dev/null || return 0
  harness_end "$holder"
  return 1
}
check "another program cannot open the self copy for writing" cannot_hold "$CASE/Game.exe_backup"
drive "patch" "message: Operation completed!
$done_" click:Patch! message status
check "patched from the self copy" same_as_expected "$CASE/data.bin"
check "the self copy is gone after patching" missing "$CASE/Game.exe_backup"
stop

# A file of the self copy's name that another program holds open is neither read nor replaced:
# the self copy gets a name of its own.
own_named() { ls "$CASE"/Game.exe_backup-* 2>/dev/null; }
new_case name-taken
printf 'older' >"$CASE/Game.exe_backup"
hold "$CASE/Game.exe_backup" none
start
drive "select with the self copy's name taken" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/data.bin")" status
check "the self copy under a name of its own" cmp -s "$CASE/Game.exe" "$(own_named)"
drive "patch" "message: Operation completed!" click:Patch! message
check "patched from the self copy of its own" same_as_expected "$CASE/data.bin"
check "the self copy of its own is gone after patching" test -z "$(own_named)"
harness_end "$HOLDER"
check "the file of that name is untouched" test "$(cat "$CASE/Game.exe_backup")" = older
stop
fi

# --- the self copy cannot be made ------------------------------------------------------------------
if part file-errors; then
# Neither the program's folder nor the temporary folder takes it: nothing else is read instead.
new_case no-self-copy
temporary="$(ls -d "$WINEPREFIX"/drive_c/users/*/Temp | head -n 1)"
printf 'older' >"$CASE/Game.exe_backup"
printf 'older' >"$temporary/Game.exe_backup"
for folder in "$CASE" "$temporary"; do chattr +i "$folder" && CLEANUP+=("chattr -i '$folder'"); done
start
drive "select ends when the self copy cannot be made" "$dialog
message: Backup copy of the file Game.exe_backup as not been created!
$waiting
message: Please open the file..." "click:Select file" "open:$(winpath "$CASE/data.bin")" message status \
  click:Patch! message
check "target untouched without a self copy" unchanged "$CASE/data.bin"
stop
for folder in "$CASE" "$temporary"; do chattr -i "$folder"; done
rm -f "$temporary/Game.exe_backup"
fi

# --- a patch without records; a large patch ---------------------------------------------------------
if part paths; then
new_case empty empty_patch
start
drive "a patch without records" "$dialog
$selected
message: Operation completed!
$done_" "click:Select file" "open:$(winpath "$CASE/data.bin")" status click:Patch! message status
check "no records leave the target as it was" unchanged "$CASE/data.bin"
check "self copy gone after an empty patch" missing "$CASE/Game.exe_backup"
stop

# Hundreds of records over a 300 KB target that also grows: the patch program that mkselfpatch
# makes from the original and a modified copy must turn the one into the other.
new_case large true
head -c 300000 /dev/urandom >"$CASE/data.bin"
cp "$CASE/data.bin" "$CASE/modified.bin"
for ((i = 0; i < 400; i++)); do
  if ((i % 4 == 0)); then head -c $((RANDOM % 300 + 9)) /dev/zero | tr '\0' Z; else head -c $((RANDOM % 40 + 1)) /dev/urandom; fi |
    dd of="$CASE/modified.bin" bs=1 seek=$(((RANDOM * 32768 + RANDOM) % 300000)) conv=notrunc status=none
done
head -c 5000 /dev/urandom >>"$CASE/modified.bin"
"$NATIVE_DIR/mkselfpatch" --format ips --stub "$PRODUCT" "$CASE/data.bin" "$CASE/modified.bin" "$CASE/Game.exe" >/dev/null 2>&1 ||
  { echo "FAIL mkselfpatch"; failures=$((failures + 1)); }
start
drive "a large patch" "$dialog
$selected
message: Operation completed!" "click:Select file" "open:$(winpath "$CASE/data.bin")" status click:Patch! message
check "large patch: the target becomes the modified file" cmp -s "$CASE/data.bin" "$CASE/modified.bin"
stop
fi

# --- the program's own files as the target --------------------------------------------------------
if part own-files; then
# Patching the program or the copy it reads the patch from would destroy the patch: both are
# refused under every name, before anything is done; the status stays and nothing is selected.
program_refused() { echo "message: $1 is this patch program itself: it cannot be patched. Please choose the file to patch."; }
self_copy_refused() {
  echo "message: $1 is the copy of this patch program that the patch is read from: it cannot be patched. Please choose the file to patch."
}
short_name() { harness_run 60 "$DRIVER" "short:$(winpath "$1")" | tr -d '\r' | sed -n 's/^short: //p'; }
# refuse NAME STATUS TEXT PATH: choosing PATH is refused with TEXT; STATUS (the status line) stays.
refuse() {
  drive "select refuses $1" "$dialog
$3
$2
message: Please open the file...
$2" "click:Select file" "open:$4" message status click:Patch! message status
}

new_case own-files
cp "$CASE/Game.exe" "$HARNESS_DIR/own-files.exe"
ln "$CASE/Game.exe" "$CASE/program link.bin"
start
for path in "$(winpath "$CASE/Game.exe")" "$(winpath "$CASE/GAME.EXE")" "$(winpath "$CASE/program link.bin")" \
            "$(short_name "$CASE/program link.bin")"; do
  refuse "the program as $path" "$waiting" "$(program_refused "$path")" "$path"
done
check "no self copy for a refused program" missing "$CASE/Game.exe_backup"
# A selection makes the self copy beside the program.
drive "select" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/data.bin")" status
ln "$CASE/Game.exe_backup" "$CASE/self copy link.bin"
ln "$CASE/Game.exe_backup" "$CASE/Łódź-日本 link.bin"
for path in "$(winpath "$CASE/Game.exe_backup")" "$(winpath "$CASE/game.EXE_BACKUP")" \
            "$(winpath "$CASE/self copy link.bin")" "$(winpath "$CASE/Łódź-日本 link.bin")" \
            "$(short_name "$CASE/Game.exe_backup")"; do
  refuse "the self copy as $path" "$selected" "$(self_copy_refused "$path")" "$path"
done
check "the self copy is still the program" cmp -s "$CASE/Game.exe" "$CASE/Game.exe_backup"
check "the program is unchanged" cmp -s "$CASE/Game.exe" "$HARNESS_DIR/own-files.exe"
check "the target is untouched" unchanged "$CASE/data.bin"
# The program still works: the next selection of the target patches it.
drive "select and patch after the refusals" "$dialog
$selected
message: Operation completed!
$done_" "click:Select file" "open:$(winpath "$CASE/data.bin")" status click:Patch! message status
check "patched after the refusals" same_as_expected "$CASE/data.bin"
stop
fi

# --- the backup questions ------------------------------------------------------------------------
if part backup-questions; then
without='question: Patch the file without a backup copy? (default: No)'
replace=$replace_backup
not_created='message: Backup copy of the file data.bin_backup has not been created!'

# A folder of the backup's name: no backup can be made. No (or Enter) ends the click with nothing
# written and the file still selected; Yes patches without the backup.
new_case no-backup
mkdir "$CASE/data.bin_backup"
start
drive "no backup possible: No" "$dialog
$selected
$not_created
$without
$selected
enabled: Patch! 1" "click:Create a backup copy of the file" "click:Select file" "open:$(winpath "$CASE/data.bin")" \
  status click:Patch! message answer:No status enabled:Patch!
check "nothing written after No" unchanged "$CASE/data.bin"
drive "no backup possible: Enter" "$not_created
$without
$selected" click:Patch! message answer:Enter status
check "nothing written after Enter" unchanged "$CASE/data.bin"
drive "no backup possible: Yes" "$not_created
$without
message: Operation completed!
$done_" click:Patch! message answer:Yes message status
check "patched after Yes" same_as_expected "$CASE/data.bin"
check "the folder of the backup's name stays" test -d "$CASE/data.bin_backup"
stop

# An earlier backup that differs from the target: Cancel (and Enter) patch nothing, No keeps it
# and patches without a new one, Yes replaces it.
new_case earlier-backup
printf 'the original from an earlier run' >"$CASE/data.bin_backup"
start
drive "a different backup: Cancel" "$dialog
$replace
$selected
enabled: Patch! 1" "click:Create a backup copy of the file" "click:Select file" "open:$(winpath "$CASE/data.bin")" \
  click:Patch! answer:Cancel status enabled:Patch!
check "nothing written after Cancel" unchanged "$CASE/data.bin"
drive "a different backup: Enter" "$replace
$selected" click:Patch! answer:Enter status
check "nothing written after Enter" unchanged "$CASE/data.bin"
check "the earlier backup is kept after Cancel" test "$(cat "$CASE/data.bin_backup")" = 'the original from an earlier run'
drive "a different backup: No" "$replace
message: Operation completed!
$done_" click:Patch! answer:No message status
check "the earlier backup is kept" test "$(cat "$CASE/data.bin_backup")" = 'the original from an earlier run'
check "patched without a new backup" same_as_expected "$CASE/data.bin"
printf '%s' "$ORIGINAL" >"$CASE/data.bin"
drive "a different backup: Yes" "$dialog
$replace
message: Backup copy of the file: data.bin_backup
message: Operation completed!" "click:Select file" "open:$(winpath "$CASE/data.bin")" click:Patch! answer:Yes \
  message message
check "the backup holds the target as it was" unchanged "$CASE/data.bin_backup"
check "patched after replacing the backup" same_as_expected "$CASE/data.bin"
stop

# A backup with the target's very content is replaced without a question: nothing is lost.
new_case same-backup
printf '%s' "$ORIGINAL" >"$CASE/data.bin_backup"
start
drive "a backup like the target" "$dialog
message: Backup copy of the file: data.bin_backup
message: Operation completed!" "click:Create a backup copy of the file" "click:Select file" \
  "open:$(winpath "$CASE/data.bin")" click:Patch! message message
check "the backup still holds the target as it was" unchanged "$CASE/data.bin_backup"
stop

# Replacing a different backup is allowed but fails (another program holds it without sharing):
# the earlier backup survives, and No to patching without one writes nothing.
new_case held-backup
printf 'the original from an earlier run' >"$CASE/data.bin_backup"
hold "$CASE/data.bin_backup" none
start
drive "a different backup that cannot be replaced" "$dialog
$replace
$not_created
$without
$selected" "click:Create a backup copy of the file" "click:Select file" "open:$(winpath "$CASE/data.bin")" \
  click:Patch! answer:Yes message answer:No status
stop
harness_end "$HOLDER"
check "the held backup is kept" test "$(cat "$CASE/data.bin_backup")" = 'the original from an earlier run'
check "nothing written without the backup" unchanged "$CASE/data.bin"
fi

# --- messages the program did not ask for ----------------------------------------------------------
if part foreign-messages; then
# Timer ticks with identifiers not its own, notifications naming other programs' windows or no
# window, the message that selects the file named on the command line, a creation message: the
# program ignores them, its fades do not move, the file patched stays as it is, and it still works.
new_case foreign
start "$CASE" "$(winpath "$CASE/data.bin")"
drive "the file from the command line patched" "$selected
message: Operation completed!
$done_" status click:Patch! message status
drive "messages the program did not ask for" "foreign: 152 messages posted
$done_
enabled: Patch! 0
$dialog
$selected
message: Operation completed!
$done_
opacity: 255" foreign status enabled:Patch! "click:Select file" "open:$(winpath "$CASE/data.bin")" status click:Patch! \
  message status opacity
check "patched after the foreign messages" same_as_expected "$CASE/data.bin"
stop
fi

# --- check data: the file the patch was made for ---------------------------------------------------
if part check-data; then
patched='message: This file is already patched.'
printf 'another file' >"$HARNESS_DIR/another"
printf '%s' "$ORIGINAL" >"$HARNESS_DIR/original"
another="question: This file is not the one this patch was made for: it is 12 bytes long, CRC-32 $(crc_of "$HARNESS_DIR/another"); the file this patch was made for is 16 bytes long, CRC-32 $(crc_of "$HARNESS_DIR/original"). Patch it anyway? (default: No)"

IMAGE=/dev/null new_case right-file checked_program
start
drive "the right file: no question, patched and read back" "$dialog
$selected
message: Operation completed!
$done_" "click:Select file" "open:$(winpath "$CASE/data.bin")" status click:Patch! message status
check "the right file is patched" same_as_expected "$CASE/data.bin"
# Selected again, it is the file the patch has made.
drive "the patched file is refused" "$dialog
$patched
$done_" "click:Select file" "open:$(winpath "$CASE/data.bin")" message status
check "the patched file stays as it is" same_as_expected "$CASE/data.bin"
stop

IMAGE=/dev/null new_case another-file checked_program
printf 'another file' >"$CASE/data.bin"
start
drive "another file: No" "$dialog
$another
$waiting
message: Please open the file..." "click:Select file" "open:$(winpath "$CASE/data.bin")" answer:No status \
  click:Patch! message
check "another file untouched after No" test "$(cat "$CASE/data.bin")" = 'another file'
# Patched anyway, it is read back: not the file the patch makes, so not done; the backup made is
# named as the unpatched copy.
drive "another file: Yes" "$dialog
$another
$selected
message: Backup copy of the file: data.bin_backup
message: $(winpath "$CASE/data.bin") has been patched, but it is not the file this patch makes: it was not the file this patch was made for. The unpatched file is in data.bin_backup.
status:      Status: patched, but not as this patch intends! (black)
enabled: Patch! 0" "click:Create a backup copy of the file" "click:Select file" "open:$(winpath "$CASE/data.bin")" \
  answer:Yes status click:Patch! message message status enabled:Patch!
check "another file patched after Yes" test "$(stat -c %s "$CASE/data.bin")" = 23
check "the unpatched copy is in the backup" test "$(cat "$CASE/data.bin_backup")" = 'another file'
stop

# A file dropped on the program's icon is told apart the same way.
IMAGE=/dev/null new_case dropped-patched checked_program
expected >"$CASE/data.bin"
start "$CASE" "$(winpath "$CASE/data.bin")"
drive "a dropped file already patched" "$patched
$waiting" message status
stop
IMAGE=/dev/null new_case dropped-right checked_program
start "$CASE" "$(winpath "$CASE/data.bin")"
drive "a dropped right file" "$selected
message: Operation completed!
$done_" status click:Patch! message status
check "the dropped right file is patched" same_as_expected "$CASE/data.bin"
stop
fi

# --- patches that make the file shorter ------------------------------------------------------------
if part shrinking; then
# A patch as other IPS tools write it: a record, "EOF", then the new size in three bytes.
hand_shrinking() { printf 'PATCH\x00\x00\x02\x00\x02xyEOF\x00\x00\x08'; }
new_case shrinking-by-hand hand_shrinking
start
drive "a patch that cuts the file" "$dialog
$selected
message: Operation completed!
$done_" "click:Select file" "open:$(winpath "$CASE/data.bin")" status click:Patch! message status
check "the file ends at the size the patch gives" test "$(cat "$CASE/data.bin")" = '01xy4567'
stop

# mkselfpatch from ORIGINAL to a shorter file: the result is read back whole.
shorter() { printf '01xyz567'; }
IMAGE=/dev/null new_case shrinking-mkselfpatch "program_to shorter"
start
drive "a patch from mkselfpatch that cuts the file" "$dialog
$selected
message: Operation completed!
$done_" "click:Select file" "open:$(winpath "$CASE/data.bin")" status click:Patch! message status
check "the file is the shorter MODIFIED" test "$(cat "$CASE/data.bin")" = '01xyz567'
stop
fi

# --- undo: the unpatched file back from the backup ------------------------------------------------
if part undo; then
restore_question='question: This file is already patched. Restore the unpatched file from data.bin_backup? (default: No)'
IMAGE=/dev/null new_case undo checked_program
expected >"$CASE/data.bin"
printf '%s' "$ORIGINAL" >"$CASE/data.bin_backup"
start
# The status line shows what the search at start-up found (the backup, which is ORIGINAL); the
# steps below wait until nothing more is asked instead.
drive "a patched file with the unpatched backup: No" "$dialog
$restore_question" "click:Select file" "open:$(winpath "$CASE/data.bin")" answer:No idle
check "No leaves the patched file" same_as_expected "$CASE/data.bin"
drive "a patched file with the unpatched backup: Yes" "$dialog
$restore_question
message: The unpatched file has been restored from data.bin_backup.
status:      Status: unpatched file restored! (green)" "click:Select file" "open:$(winpath "$CASE/data.bin")" \
  answer:Yes message status
check "the file is unpatched again" unchanged "$CASE/data.bin"
check "the backup stays as it was" unchanged "$CASE/data.bin_backup"
check "no temporary file is left" missing "$CASE/data.bin.selfpatch-temp"
drive "the restored file is patched again" "$dialog
$selected
message: Operation completed!" "click:Select file" "open:$(winpath "$CASE/data.bin")" status click:Patch! message
check "patched again" same_as_expected "$CASE/data.bin"
stop

# Another program reads the file (sharing it for reading and writing, not for deletion): it cannot
# be replaced, and stays as it was.
IMAGE=/dev/null new_case undo-held checked_program
expected >"$CASE/data.bin"
printf '%s' "$ORIGINAL" >"$CASE/data.bin_backup"
hold "$CASE/data.bin" read
start
drive "a held file cannot be restored" "$dialog
$restore_question
message: Cannot replace $(winpath "$CASE/data.bin"): Sharing violation." "click:Select file" \
  "open:$(winpath "$CASE/data.bin")" answer:Yes message idle
stop
harness_end "$HOLDER"
check "the held file stays patched" same_as_expected "$CASE/data.bin"
check "the backup of the held file stays" unchanged "$CASE/data.bin_backup"
check "no temporary file is left after the failure" missing "$CASE/data.bin.selfpatch-temp"

# A backup that is not the unpatched file: no question.
IMAGE=/dev/null new_case undo-other-backup checked_program
expected >"$CASE/data.bin"
printf 'another file' >"$CASE/data.bin_backup"
start
drive "a patched file with another backup" "$dialog
message: This file is already patched." "click:Select file" "open:$(winpath "$CASE/data.bin")" message idle
stop

# The temporary name is refused as the target.
new_case temporary-target
cp "$CASE/data.bin" "$CASE/data.bin.selfpatch-temp"
start
drive "a temporary file is refused" "$dialog
message: $(winpath "$CASE/data.bin.selfpatch-temp") is a temporary file of this patch program: it cannot be patched. Please choose the file to patch.
$waiting" "click:Select file" "open:$(winpath "$CASE/data.bin.selfpatch-temp")" message status
check "the temporary file is untouched" unchanged "$CASE/data.bin.selfpatch-temp"
stop
fi

# --- a read-only target ------------------------------------------------------------------------------
if part read-only; then
read_only_question="question: $(winpath "$HARNESS_DIR/read-only-attribute/data.bin") is read-only. Make it writable and patch it? (default: No)"
new_case read-only-attribute
chmod 444 "$CASE/data.bin"
start
drive "a read-only target: No" "$dialog
$read_only_question
$waiting" "click:Select file" "open:$(winpath "$CASE/data.bin")" answer:No status
check "No leaves it read-only" test "$(stat -c %a "$CASE/data.bin")" = 444
check "No leaves it unchanged" unchanged "$CASE/data.bin"
drive "a read-only target: Yes" "$dialog
$read_only_question
$selected
message: Operation completed!
$done_" "click:Select file" "open:$(winpath "$CASE/data.bin")" answer:Yes status click:Patch! message status
check "Yes makes it writable" test "$(stat -c %a "$CASE/data.bin")" != 444
check "Yes patches it" same_as_expected "$CASE/data.bin"
stop
fi

# --- copier headers, both ways ------------------------------------------------------------------------
if part headers; then
# The dumps lie in a folder of their own, below the program's, where it does not look for them by
# itself: these cases choose them with "Select file".
# A patch made for ORIGINAL, which has no header; the player's file has one.
IMAGE=/dev/null new_case header-added checked_program
rm "$CASE/data.bin"
mkdir -p "$CASE/dumps"
{ header H; printf '%s' "$ORIGINAL"; } >"$CASE/dumps/data.bin"
start
drive "a header the patch's file lacks: No" "$dialog
$added_question
$waiting" "click:Select file" "open:$(winpath "$CASE/dumps/data.bin")" answer:No status
check "No leaves the headered file" cmp -s "$CASE/dumps/data.bin" <(header H; printf '%s' "$ORIGINAL")
drive "a header the patch's file lacks: Yes" "$dialog
$added_question
$selected
message: Operation completed!
$done_" "click:Select file" "open:$(winpath "$CASE/dumps/data.bin")" answer:Yes status click:Patch! message status
check "patched after the header, which is kept" cmp -s "$CASE/dumps/data.bin" <(header H; expected)
stop

# A patch made for a headered dump (512 + 1024 bytes); the player's file lacks the header.
dump_data() { head -c 1024 /dev/zero | tr '\0' d; }
dump() { header h; dump_data; }
dump_patched() { header h; head -c 100 /dev/zero | tr '\0' d; printf 'PATCHED'; head -c 917 /dev/zero | tr '\0' d; printf 'MORE'; }
dump_patch_to() {
  local dir="$HARNESS_DIR/dump"
  mkdir -p "$dir"
  dump >"$dir/original"
  "$@" >"$dir/modified"
  "$NATIVE_DIR/mkselfpatch" --stub "$PRODUCT" "$dir/original" "$dir/modified" "$dir/program.exe" >/dev/null 2>&1 ||
    { echo "FAIL mkselfpatch for the dump" >&2; return 1; }
  cat "$dir/program.exe"
}
IMAGE=/dev/null new_case header-lacking "dump_patch_to dump_patched"
rm "$CASE/data.bin"
mkdir -p "$CASE/dumps"
dump_data >"$CASE/dumps/data.bin"
start
drive "no header where the patch's file has one: Yes" "$dialog
question: This file lacks the 512-byte copier header that the file this patch was made for has. Patch it without the header? (default: No)
$selected
message: Operation completed!
$done_" "click:Select file" "open:$(winpath "$CASE/dumps/data.bin")" answer:Yes status click:Patch! message status
check "patched 512 bytes earlier" cmp -s "$CASE/dumps/data.bin" <(dump_patched | tail -c +513)
stop

# That patch also changes the header: it cannot be applied without one.
dump_header_patched() { header X; dump_patched | tail -c +513; }
IMAGE=/dev/null new_case header-written "dump_patch_to dump_header_patched"
rm "$CASE/data.bin"
mkdir -p "$CASE/dumps"
dump_data >"$CASE/dumps/data.bin"
start
drive "a patch that changes the missing header is refused" "$dialog
message: This file lacks the 512-byte copier header that the file this patch was made for has, and the patch changes that header: it cannot be applied to this file.
$waiting" "click:Select file" "open:$(winpath "$CASE/dumps/data.bin")" message status
check "the file without the header is untouched" cmp -s "$CASE/dumps/data.bin" <(dump_data)
stop
fi

# --- another revision of the same size; patched anyway ---------------------------------------------
if part revisions; then
IMAGE=/dev/null new_case revision checked_program
printf '0123456789ABCDEX' >"$CASE/data.bin"
revision_question="question: This file is not the one this patch was made for: it is 16 bytes long, CRC-32 $(crc_of "$CASE/data.bin"); the file this patch was made for is 16 bytes long, CRC-32 $(crc_of "$HARNESS_DIR/checked/original"). Patch it anyway? (default: No)"
start
drive "another revision of the same size: both CRCs named" "$dialog
$revision_question
$waiting" "click:Select file" "open:$(winpath "$CASE/data.bin")" answer:No status
check "the other revision untouched after No" test "$(cat "$CASE/data.bin")" = '0123456789ABCDEX'
# Patched anyway without a backup: not done, and no unpatched copy to name.
drive "another revision patched anyway" "$dialog
$revision_question
$selected
message: $(winpath "$CASE/data.bin") has been patched, but it is not the file this patch makes: it was not the file this patch was made for.
status:      Status: patched, but not as this patch intends! (black)" "click:Select file" "open:$(winpath "$CASE/data.bin")" \
  answer:Yes status click:Patch! message status
stop
fi

# --- names outside the system code page ----------------------------------------------------------
if part names; then
# A target named so: a message names it as the file system spells it; it is backed up and patched.
target='Łódź-日本.bin'
new_case unicode-target
mv "$CASE/data.bin" "$CASE/$target"
start
drive "select a target named outside the code page" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/$target")" status
mv "$CASE/$target" "$CASE/away.bin"
drive "a message spells the target as the file system does" "message: Cannot open $(winpath "$CASE/$target"): File not found." \
  click:Patch! message
mv "$CASE/away.bin" "$CASE/$target"
drive "back up and patch a target named outside the code page" "message: Backup copy of the file: ${target}_backup
message: Operation completed!
$done_" "click:Create a backup copy of the file" click:Patch! message message status
check "the target named outside the code page is patched" same_as_expected "$CASE/$target"
check "its backup holds it as it was" unchanged "$CASE/${target}_backup"
stop

# The program itself named so, in a folder named so (a user's profile folder, say): its caption,
# the memo's real size and name, the self copy beside it, and patching.
PROGRAM='Łatka-日本'
new_case 'Użytkownik-Ż-日本-😀/Pobrane'
start
size=$(stat -c %s "$CASE/$PROGRAM.exe")
drive "the default memo of a program in a folder outside the code page" "memo:  The following executable patch was created by
 selfpatch version $(cat "$(dirname "$0")/../../VERSION")!
 Parameters:
 Date of creation: 03/2/2017 7:5:4      
 The size of the patch: $size bites
 Name of patch: $PROGRAM.exe" memo
drive "select in a folder outside the code page" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/data.bin")" status
check "the self copy beside the program named outside the code page" cmp -s "$CASE/$PROGRAM.exe" "$CASE/$PROGRAM.exe_backup"
drive "patch in a folder outside the code page" "message: Operation completed!
$done_" click:Patch! message status
check "patched from a folder outside the code page" same_as_expected "$CASE/data.bin"
check "the self copy named outside the code page is gone" missing "$CASE/$PROGRAM.exe_backup"
stop

# Its information text lies in a start directory named so, in the system code page (1252 here).
elsewhere="$HARNESS_DIR/Użytkownik-Ż-日本-😀/Żółw"
mkdir -p "$elsewhere"
printf 'Caf\xe9 \x80 \xc5\r\nLine 2' >"$elsewhere/$PROGRAM.txt"
start "$elsewhere"
drive "the information text converted from the system code page" "memo: Café € Å
Line 2" memo
drive "select from a start directory outside the code page" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/data.bin")" status
check "the self copy beside the program, not in the start directory" missing "$elsewhere/$PROGRAM.exe_backup"
stop
PROGRAM=Game
fi

# --- a patch of 3,000,000 one-byte records (18 MB), listed and applied whole ------------------------
if part huge-patch; then
new_case huge true
if "$NATIVE_DIR/manyrecords" 3000000 "$CASE"; then
  { cat "$PRODUCT"; cat "$CASE/patch.ips"; } >"$CASE/$PROGRAM.exe"
  start
  drive "a patch of 3,000,000 records" "$dialog
$selected
enabled: Patch! 1
message: Operation completed!
$done_" "click:Select file" "open:$(winpath "$CASE/data.bin")" status enabled:Patch! click:Patch! message status
  check "3,000,000 records: the target as they leave it" cmp -s "$CASE/data.bin" "$CASE/expected.bin"
  check "3,000,000 records: self copy gone after patching" missing "$CASE/$PROGRAM.exe_backup"
  stop
else
  echo "FAIL manyrecords"
  failures=$((failures + 1))
fi
fi

# --- a BPS patch for a file above 16 MB -----------------------------------------------------------
if part bps; then
# bps_case NAME MEGABYTES: a program carrying bigbps's patch, data.bin its target; the unpatched
# target is kept as original.bin.
bps_case() {
  new_case "$1" true
  "$NATIVE_DIR/bigbps" "$2" "$CASE" || { echo "FAIL bigbps"; failures=$((failures + 1)); }
  { cat "$PRODUCT"; cat "$CASE/patch.bps"; } >"$CASE/$PROGRAM.exe"
  cp "$CASE/data.bin" "$CASE/original.bin"
}
as_original() { cmp -s "$1" "$CASE/original.bin"; }
as_expected() { cmp -s "$1" "$CASE/expected.bin"; }
temporary() { echo "$CASE/data.bin.selfpatch-temp"; }
# bps_start: starts the program of the case and waits for the search its patch's header and footer
# allow, which finds nothing: beside the program lie two right files (the target and its unpatched
# copy), or none, or its patch is damaged.
bps_start() {
  start
  drive "BPS $(basename "$CASE"): nothing is found at start" "$waiting" searched
}

bps_case bps 20
bps_start
drive "BPS: select and patch a 20 MB file" "$dialog
$selected
enabled: Patch! 1
message: Operation completed!
$done_" "click:Select file" "open:$(winpath "$CASE/data.bin")" status enabled:Patch! click:Patch! message status
check "BPS: the target is the patched file" as_expected "$CASE/data.bin"
check "BPS: no temporary file left" missing "$(temporary)"
check "BPS: no backup unless asked" missing "$CASE/data.bin_backup"
check "BPS: self copy gone after patching" missing "$CASE/$PROGRAM.exe_backup"
drive "BPS: the patched file is refused" "$dialog
message: This file is already patched.
$done_" "click:Select file" "open:$(winpath "$CASE/data.bin")" message status
stop

bps_case bps-backup 20
printf 'the original from an earlier run' >"$CASE/data.bin_backup"
bps_start
drive "BPS: patch with a backup, replacing an earlier one" "$dialog
question: data.bin_backup already exists and is not a copy of data.bin as it is now (it may be the only unpatched copy). Replace it with a copy of data.bin before patching? (Yes/No/Cancel, default: Cancel)
message: Backup copy of the file: data.bin_backup
message: Operation completed!
$done_" "click:Create a backup copy of the file" "click:Select file" "open:$(winpath "$CASE/data.bin")" \
  click:Patch! answer:Yes message message status
check "BPS: the backup holds the target as it was" as_original "$CASE/data.bin_backup"
check "BPS: patched with a backup" as_expected "$CASE/data.bin"
check "BPS: no temporary file left after the backup" missing "$(temporary)"
stop

# The patch's file after a copier header it lacks, in a folder where the program does not look
# for its file by itself: patched after the header when the user says so, the header kept.
bps_case bps-header 1
mkdir -p "$CASE/dumps"
headered() { header H; cat "$CASE/$1.bin"; }
headered original >"$CASE/dumps/data.bin"
bps_start
drive "BPS: a header the patch's file lacks: No" "$dialog
$added_question
$waiting" "click:Select file" "open:$(winpath "$CASE/dumps/data.bin")" answer:No status
check "BPS: No leaves the headered file" cmp -s "$CASE/dumps/data.bin" <(headered original)
drive "BPS: a header the patch's file lacks: Yes, with a backup" "$dialog
$added_question
$selected
message: Backup copy of the file: data.bin_backup
message: Operation completed!
$done_" "click:Create a backup copy of the file" "click:Select file" "open:$(winpath "$CASE/dumps/data.bin")" \
  answer:Yes status click:Patch! message message status
check "BPS: patched after the header, which is kept" cmp -s "$CASE/dumps/data.bin" <(headered expected)
check "BPS: the backup holds the headered file as it was" cmp -s "$CASE/dumps/data.bin_backup" <(headered original)
check "BPS: no temporary file left after the header" missing "$CASE/dumps/data.bin.selfpatch-temp"
stop

bps_case bps-another 1
printf 'another file' >"$CASE/data.bin"
rm "$CASE/original.bin" "$CASE/expected.bin"
bps_start
drive "BPS: another file is refused" "$dialog
message: This file is not the one this patch was made for: it is 12 bytes long, CRC-32 B753249C; the file this patch was made for is 1,048,576 bytes long, CRC-32 7A9A2156.
$waiting
message: Please open the file..." "click:Select file" "open:$(winpath "$CASE/data.bin")" message status \
  click:Patch! message
check "BPS: another file untouched" test "$(cat "$CASE/data.bin")" = 'another file'
stop

# A damaged patch is refused when selecting, naming the program's copy and the fault.
bps_case bps-damaged 1
size=$(stat -c %s "$CASE/$PROGRAM.exe")
printf '\xff' | dd of="$CASE/$PROGRAM.exe" bs=1 seek=$((size - 20)) conv=notrunc status=none
bps_start
drive "BPS: a damaged patch is refused" "$dialog
message: Cannot read from $(winpath "$CASE/$PROGRAM.exe_backup"): The BPS patch is damaged: its CRC-32 does not match.
$waiting" "click:Select file" "open:$(winpath "$CASE/data.bin")" message status
check "BPS: the target of a damaged patch is unchanged" as_original "$CASE/data.bin"
stop

# Failing midway: the target changed after "Select file" (the result's CRC-32 differs), a disk
# too small for the result, and a target another program reads, sharing it for reading only.
bps_case bps-changed 1
bps_start
drive "BPS: select" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/data.bin")" status
printf 'X' | dd of="$CASE/data.bin" bs=1 seek=900000 conv=notrunc status=none
cp "$CASE/data.bin" "$CASE/changed.bin"
drive "BPS: a target changed after selecting is left as it is" "message: Cannot read from $(winpath "$CASE/$PROGRAM.exe_backup"): The result does not match the BPS patch's target CRC-32.
$selected" click:Patch! message status
check "BPS: the changed target is unchanged" cmp -s "$CASE/data.bin" "$CASE/changed.bin"
check "BPS: no temporary file after the failed check" missing "$(temporary)"
stop

bps_case bps-full-disk 1
mkdir -p "$CASE/disk"
mount -t tmpfs -o size=1536k tmpfs "$CASE/disk" && CLEANUP+=("mountpoint -q '$CASE/disk' && umount '$CASE/disk'")
cp "$CASE/data.bin" "$CASE/disk/data.bin"
bps_start
drive "BPS: a disk too small for the result" "$dialog
$selected
message: Cannot write to $(winpath "$CASE/disk/data.bin.selfpatch-temp"): Disk full.
$selected" "click:Select file" "open:$(winpath "$CASE/disk/data.bin")" status click:Patch! message status
check "BPS: the target on the full disk is unchanged" as_original "$CASE/disk/data.bin"
check "BPS: no temporary file on the full disk" missing "$CASE/disk/data.bin.selfpatch-temp"
stop
umount "$CASE/disk"

bps_case bps-held 1
bps_start
drive "BPS: select" "$dialog
$selected" "click:Select file" "open:$(winpath "$CASE/data.bin")" status
hold "$CASE/data.bin" read
drive "BPS: a target held without sharing for deletion is reported" "message: Cannot replace $(winpath "$CASE/data.bin"): Sharing violation.
$selected" click:Patch! message status
harness_end "$HOLDER"
check "BPS: the held target is unchanged" as_original "$CASE/data.bin"
check "BPS: no temporary file after the refused replace" missing "$(temporary)"
stop
fi

echo "$failures failure(s)"
[ "$failures" = 0 ]
