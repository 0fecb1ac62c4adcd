#!/usr/bin/env bash
# Without any sound device the player refuses to start, at once and without leaving anything
# open, and the program goes on: play_module reports started=0 and runs to its end.
#   no_device_test.sh WIN32_BUILD NATIVE_BUILD
set -euo pipefail
win32=$(realpath "$1") native=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/harness.sh"
. "$here/pulse.sh"

audio_session_start
pulse_no_server "$HARNESS_DIR/pulse"
"$native/mkdemoxm" "$HARNESS_DIR/music.xm"
cd "$HARNESS_DIR"
set +e
output=$(harness_run 60 "$win32/tests/wine-audio/play_module.exe" music.xm 1 | tr -d '\r')
status=$?
set -e
echo "$output"
[ "$status" -eq 3 ] && grep -qx 'started=0' <<<"$output" && grep -qx 'time_ms=0' <<<"$output" ||
  { echo "FAIL: exit status $status" >&2; exit 1; }
