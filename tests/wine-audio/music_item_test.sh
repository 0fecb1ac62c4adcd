#!/usr/bin/env bash
# The "Music" item of the real program's system menu, heard at the sink: the driver
# (window_driver music-item) checks the item inside the program and chooses it twice; between
# its steps this script waits for the music, for its silence (the demo music is never silent
# for more than a frame, paused output is), and for the music again.
#   music_item_test.sh WIN32_BUILD NATIVE_BUILD CASE
# CASE: file (selfpatch.xm in the start directory) | carried (the music inside the program)
set -euo pipefail
win32=$(realpath "$1") native=$(realpath "$2") case=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/harness.sh"
. "$here/pulse.sh"

for f in "$win32/selfpatch.exe" "$win32/tests/wine/window_driver.exe" "$win32/tests/wine/program_probe.dll"; do
  [ -f "$f" ] || { echo "missing $f: build the Windows side first (make win32)" >&2; exit 1; }
done
audio_session_start
app="$HARNESS_DIR/app" start="$HARNESS_DIR/start"
mkdir -p "$app" "$start"
cp "$win32/tests/wine/window_driver.exe" "$win32/tests/wine/program_probe.dll" "$HARNESS_DIR/"
case "$case" in
  file)
    cp "$win32/selfpatch.exe" "$app/"
    "$native/mkdemoxm" "$start/selfpatch.xm"
    ;;
  carried)
    "$native/mkdemoxm" "$HARNESS_DIR/music.xm"
    printf 'original' >"$HARNESS_DIR/original"
    printf 'modified' >"$HARNESS_DIR/modified"
    "$native/mkselfpatch" --stub "$win32/selfpatch.exe" --xm "$HARNESS_DIR/music.xm" "$HARNESS_DIR/original" \
      "$HARNESS_DIR/modified" "$app/selfpatch.exe" >/dev/null
    ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
esac
pulse_start "$HARNESS_DIR/pulse"
recording="$HARNESS_DIR/recorded.raw"
pulse_record "$recording"

marker="$HARNESS_DIR/music"
harness_run 300 "$HARNESS_DIR/window_driver.exe" music-item "$(harness_winpath "$app/selfpatch.exe")" \
  "$(harness_winpath "$start")" selfpatch "$(harness_winpath "$marker")" &
driver=$!

size() { stat -c %s "$recording"; }
# Sound (bytes that are not zero) recorded after the first $1 bytes.
heard_since() { [ "$(tail -c +$(($1 + 1)) "$recording" | tr -d '\0' | wc -c)" -gt 0 ]; }
# One second (192000 bytes) of silence recorded last, all of it after the first $1 bytes.
quiet_since() {
  local now
  now=$(size)
  [ $((now - $1)) -ge 192000 ] && [ "$(tail -c 192000 "$recording" | tr -d '\0' | wc -c)" -eq 0 ]
}

status=0
# step NAME WHAT CONDITION: once the driver is at NAME, waits for the condition on what is
# recorded from then on, and lets the driver go on.
step() {
  local name=$1 what=$2 condition=$3
  harness_wait_file "$HARNESS_PATIENCE" "$marker.$name" "$driver" || { status=1; return 1; }
  local from
  from=$(size)
  harness_wait_for 30 "$what" "$condition" "$from" || { echo "FAIL: $what" >&2; status=1; }
  rm -f "$marker.$name"
}
step playing "music at the sink" heard_since &&
  step paused "silence once the music is paused" quiet_since &&
  step resumed "music again once it is resumed" heard_since || true
wait "$driver" || status=1
exit "$status"
