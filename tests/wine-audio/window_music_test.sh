#!/usr/bin/env bash
# The music hand-off of the real program: whatever selfpatch.xm in the start directory is like,
# and with or without a sound device, the window comes up and works (it fades in and closes on
# request); music reaches the sound server only from a module the player takes.
#   window_music_test.sh WIN32_BUILD NATIVE_BUILD CASE
# CASE: plays | no-device | empty | garbage | directory
set -euo pipefail
win32=$(realpath "$1") native=$(realpath "$2") case=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/harness.sh"
. "$here/pulse.sh"

for f in "$win32/selfpatch.exe" "$win32/tests/wine/window_driver.exe"; do
  [ -f "$f" ] || { echo "missing $f: build the Windows side first (make win32)" >&2; exit 1; }
done
audio_session_start
app="$HARNESS_DIR/app" start="$HARNESS_DIR/start"
mkdir -p "$app" "$start"
cp "$win32/selfpatch.exe" "$app/"
music="$start/selfpatch.xm"

case "$case" in
  plays | no-device) "$native/mkdemoxm" "$music" ;;
  empty) : >"$music" ;;
  garbage) head -c 5000 /dev/urandom >"$music" ;;
  directory) mkdir "$music" ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
esac
if [ "$case" = no-device ]; then
  pulse_no_server "$HARNESS_DIR/pulse"
else
  pulse_start "$HARNESS_DIR/pulse"
  pulse_record "$HARNESS_DIR/recorded.raw"
fi

harness_run 120 "$win32/tests/wine/window_driver.exe" close-after-fade-in \
  "$(harness_winpath "$app/selfpatch.exe")" "$(harness_winpath "$start")" selfpatch
pulse_record_stop

[ "$case" = no-device ] && exit 0
# Bytes of sound that are not silence.
sound=$(tr -d '\0' <"$HARNESS_DIR/recorded.raw" | wc -c)
echo "recorded $(stat -c %s "$HARNESS_DIR/recorded.raw") bytes, $sound not zero"
if [ "$case" = plays ]; then
  [ "$sound" -gt 0 ] || { echo "FAIL: no music" >&2; exit 1; }
else
  [ "$sound" -eq 0 ] || { echo "FAIL: sound from a file the player should not play" >&2; exit 1; }
fi
