#!/usr/bin/env bash
# window_test.sh WIN32_BUILD CASE: one end-to-end case of the window, run on a copy of the
# product's selfpatch.exe under Wine on a private display (see harness.sh). The checks themselves
# are in the driver (driver/*.cpp); this script prepares the files a case needs.
set -euo pipefail
win32="$(realpath "$1")"
case="$2"
source "$(dirname "$0")/harness.sh"

for f in "$win32/selfpatch.exe" "$win32/tests/wine/window_driver.exe" "$win32/tests/wine/program_probe.dll"; do
  [ -f "$f" ] || { echo "missing $f: build the Windows side first (make win32)" >&2; exit 1; }
done
harness_start
app="$HARNESS_DIR/app"
start="$HARNESS_DIR/start"
mkdir -p "$app" "$start"
cp "$win32/selfpatch.exe" "$app/"
cp "$win32/tests/wine/window_driver.exe" "$win32/tests/wine/program_probe.dll" "$HARNESS_DIR/"
driver="$HARNESS_DIR/window_driver.exe"

# drive CASE PROGRAM START_DIRECTORY CAPTION [EXTRA] (Unix paths)
drive() {
  local extra=""
  [ $# -ge 5 ] && extra="$(harness_winpath "$5")"
  harness_run 120 "$driver" "$1" "$(harness_winpath "$2")" "$(harness_winpath "$3")" "$4" ${extra:+"$extra"}
}

case "$case" in
  fix-final)
    # A dotted name: caption and text file follow the name without its last extension, and the
    # text file is read from the start directory, not from the program's folder.
    cp "$app/selfpatch.exe" "$app/fix.final.exe"
    printf 'Patch for fix.final\r\nSecond line\0hidden after the zero byte' >"$start/fix.final.txt"
    printf 'the file beside the program, not the one in the start directory' >"$app/fix.final.txt"
    printf 'Patch for fix.final\r\nSecond line' >"$HARNESS_DIR/expected.txt"
    drive memo "$app/fix.final.exe" "$start" fix.final "$HARNESS_DIR/expected.txt"
    ;;
  text-file)
    status=0
    # An empty text file gives an empty memo.
    : >"$start/selfpatch.txt"
    : >"$HARNESS_DIR/empty.txt"
    drive memo "$app/selfpatch.exe" "$start" selfpatch "$HARNESS_DIR/empty.txt" || status=1
    # A directory of that name counts as absent.
    rm "$start/selfpatch.txt"
    mkdir "$start/selfpatch.txt"
    drive memo "$app/selfpatch.exe" "$start" selfpatch || status=1
    # Up to 512 KB it is shown; one byte more leaves the memo empty, and the program runs.
    rmdir "$start/selfpatch.txt"
    awk 'BEGIN { for (i = 0; i < 8192; i++) printf "%062d\r\n", i }' >"$start/selfpatch.txt"
    [ "$(stat -c %s "$start/selfpatch.txt")" = $((512 * 1024)) ] || { echo "the text is not 512 KB" >&2; status=1; }
    cp "$start/selfpatch.txt" "$HARNESS_DIR/limit.txt"
    drive memo "$app/selfpatch.exe" "$start" selfpatch "$HARNESS_DIR/limit.txt" || status=1
    printf 'x' >>"$start/selfpatch.txt"
    drive memo "$app/selfpatch.exe" "$start" selfpatch "$HARNESS_DIR/empty.txt" || status=1
    rm "$start/selfpatch.txt"
    # One too big for the program's memory cannot be loaded: an empty memo, and the program runs.
    truncate -s 3G "$start/selfpatch.txt"
    drive memo "$app/selfpatch.exe" "$start" selfpatch "$HARNESS_DIR/empty.txt" || status=1
    rm "$start/selfpatch.txt"
    # Whatever the real extension, the default text names BaseName.exe.
    cp "$app/selfpatch.exe" "$app/fix.com"
    drive memo "$app/fix.com" "$start" fix || status=1
    exit $status
    ;;
  close-at-start)
    # A program closed before any selection has no self copy: files of its name, beside the
    # program (another instance's, say) and in the start directory, are not its own and stay.
    echo copy >"$app/selfpatch.exe_backup"
    echo other >"$start/selfpatch.exe_backup"
    drive close-at-start "$app/selfpatch.exe" "$start" selfpatch
    for file in "$app/selfpatch.exe_backup" "$start/selfpatch.exe_backup"; do
      [ -f "$file" ] || { echo "FAIL: deleted $file" >&2; exit 1; }
    done
    ;;
  system-menu | about)
    # Also saves a screenshot of the open menu or box, for people to look at.
    drive "$case" "$app/selfpatch.exe" "$app" selfpatch "$HARNESS_DIR/shown" </dev/null >"$HARNESS_DIR/driver.log" 2>&1 &
    driver_pid=$!
    status=0
    if harness_wait_file "$HARNESS_PATIENCE" "$HARNESS_DIR/shown" "$driver_pid"; then
      harness_screenshot "$win32/tests/wine/$case.png"
      rm "$HARNESS_DIR/shown"
    else
      status=1
    fi
    wait "$driver_pid" || status=$?
    cat "$HARNESS_DIR/driver.log"
    exit $status
    ;;
  *)
    drive "$case" "$app/selfpatch.exe" "$app" selfpatch
    ;;
esac
