#!/usr/bin/env bash
# The wave device layer under Wine: a known buffer played in a loop reaches the sound server
# unchanged. Proves the recording path that the music test relies on.
#   device_test.sh WIN32_BUILD LONGEST_MATCH
set -euo pipefail
win32=$1 longest_match=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/harness.sh"
. "$here/pulse.sh"

audio_session_start
pulse_start "$HARNESS_DIR/pulse"

pulse_record "$HARNESS_DIR/recorded.raw"
# It may play for a minute; it is ended as soon as enough of the stream has arrived.
harness_launch "$win32/tests/wine-audio/play_buffer.exe" 60 "$(harness_winpath "$HARNESS_DIR/expected.raw")"
pulse_wait_match 60 "$HARNESS_PID" "$HARNESS_DIR/recorded.raw" "$HARNESS_DIR/expected.raw" "$longest_match"
harness_end "$HARNESS_PID"
pulse_record_stop

result=$("$longest_match" "$HARNESS_DIR/recorded.raw" "$HARNESS_DIR/expected.raw")
echo "$result"
frames=$(sed -n 's/^frames=\([0-9]*\).*/\1/p' <<<"$result")
# At least 2 s of the stream must have arrived bit for bit.
[ "$frames" -ge 96000 ] || { echo "FAIL: longest identical stretch $frames frames" >&2; exit 1; }
