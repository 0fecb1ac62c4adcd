#!/usr/bin/env bash
# The wave device layer under Wine: a known buffer played in a loop reaches the sound server
# unchanged. Proves the recording path that the music test relies on.
#   device_test.sh WIN32_BUILD LONGEST_MATCH
set -euo pipefail
win32=$1 longest_match=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/pulse.sh"
. "$here/wine.sh"

work=$(mktemp -d /tmp/selfpatch-audio.XXXXXX)
cleanup() { pulse_stop; wine_stop; rm -rf "$work"; }
trap cleanup EXIT

pulse_start "$work/pulse"
wine_start "$work"
pulse_record "$work/recorded.raw"
wine "$win32/tests/wine-audio/play_buffer.exe" 4 "$(winepath -w "$work/expected.raw")" | tr -d '\r'
sleep 0.3
pulse_record_stop

result=$("$longest_match" "$work/recorded.raw" "$work/expected.raw")
echo "$result"
frames=$(sed -n 's/^frames=\([0-9]*\).*/\1/p' <<<"$result")
# At least 2 s of the stream must have arrived bit for bit.
[ "$frames" -ge 96000 ] || { echo "FAIL: longest identical stretch $frames frames" >&2; exit 1; }
