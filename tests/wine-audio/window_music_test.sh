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

# The driver checks that the window fades in and closes on request; in between, once the window
# is opaque, it waits until this script removes the marker.
marker="$HARNESS_DIR/opaque"
harness_run 300 "$win32/tests/wine/window_driver.exe" close-after-fade-in \
  "$(harness_winpath "$app/selfpatch.exe")" "$(harness_winpath "$start")" selfpatch \
  "$(harness_winpath "$marker")" &
driver=$!
status=0
harness_wait_file "$HARNESS_PATIENCE" "$marker" "$driver" || status=1
heard() { [ "$(pulse_sound "$HARNESS_DIR/recorded.raw")" -gt 0 ]; }
if [ "$status" = 0 ]; then
  case "$case" in
    # How soon Wine's stream reaches the sound server varies, by well over a second under load.
    plays)
      opaque_at=$(date +%s%N)
      if harness_wait_for 30 "music at the sound server" heard; then
        echo "music heard $((($(date +%s%N) - opaque_at) / 1000000)) ms after the window was opaque"
      else
        echo "FAIL: no music" >&2
        status=1
      fi
      ;;
    # The program hands the file to the player, or not, before its window shows, so nothing is
    # left to wait for: listen a while for a stream still on its way, the window open.
    empty | garbage | directory) sleep 3 ;;
  esac
  rm -f "$marker"
fi
wait "$driver" || status=1
[ "$case" = no-device ] && exit "$status"
pulse_record_stop

# Bytes of sound that are not silence.
sound=$(pulse_sound "$HARNESS_DIR/recorded.raw")
echo "recorded $(stat -c %s "$HARNESS_DIR/recorded.raw") bytes, $sound not zero"
if [ "$case" != plays ] && [ "$sound" -ne 0 ]; then
  echo "FAIL: sound from a file the player should not play" >&2
  status=1
fi
exit "$status"
