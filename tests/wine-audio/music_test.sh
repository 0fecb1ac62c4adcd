#!/usr/bin/env bash
# Background music under Wine, end to end: a program with a module beside it plays through the
# real wave device into a private PulseAudio null sink; the sink's monitor must hold at least
# 2 s that are bit-identical to xmrender's output for the same module (Wine's start may drop or
# repeat a little, so the stretch is searched for). Also prints the CPU time the Wine process
# uses per second of music, in all and per thread.
#   music_test.sh PROGRAM NATIVE_BUILD LONGEST_MATCH
# PROGRAM is the product, started as music.exe beside music.xm, or play_module.exe.
set -euo pipefail
program=$(realpath "$1") native=$(realpath "$2") longest_match=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/harness.sh"
. "$here/pulse.sh"

audio_session_start
pulse_start "$HARNESS_DIR/pulse"

# The demo's own module: 10 channels.
"$native/mkdemoxm" "$HARNESS_DIR/music.xm"
"$native/xmrender" --seconds 120 "$HARNESS_DIR/music.xm" "$HARNESS_DIR/expected.wav" >/dev/null

cd "$HARNESS_DIR"
pulse_record "$HARNESS_DIR/recorded.raw"
case "$(basename "$program")" in
  play_module.exe) harness_launch "$program" music.xm 120 ;;
  *) cp "$program" music.exe && harness_launch music.exe ;;
esac
pid=$HARNESS_PID
heard() { [ "$(pulse_sound "$HARNESS_DIR/recorded.raw")" -gt 0 ] || ! kill -0 "$pid" 2>/dev/null; }
harness_wait_for 30 "music at the sound server" heard || { echo "FAIL: no music" >&2; exit 1; }

# Run time of every thread of the process, in nanoseconds (schedstat), as "TID NAME NS" lines.
threads() {
  local t
  for t in /proc/"$pid"/task/*; do
    echo "${t##*/} $(tr ' ' _ <"$t/comm") $(cut -d' ' -f1 "$t/schedstat")"
  done 2>/dev/null
}
# Measured over 10 s of steady playing, from a second after the music began (past the window's
# fade-in).
seconds=10
sleep 1
threads >before.txt
sleep "$seconds"
threads >after.txt
kill -0 "$pid" || { echo "FAIL: the program ended early" >&2; cat "$HARNESS_DIR/programs.log" >&2; exit 1; }
pulse_wait_match 60 "$pid" "$HARNESS_DIR/recorded.raw" "$HARNESS_DIR/expected.wav" "$longest_match"
harness_end "$pid" || true
pulse_record_stop

join before.txt after.txt | awk -v s="$seconds" '
  { used = ($5 - $3) / 1e9 / s * 100; total += used
    printf "  thread %s %s: %.2f%%\n", $1, $2, used }
  END { printf "cpu_per_second=%.2f%% of one core\n", total }'
result=$("$longest_match" "$HARNESS_DIR/recorded.raw" "$HARNESS_DIR/expected.wav")
echo "$result"
frames=$(sed -n 's/^frames=\([0-9]*\).*/\1/p' <<<"$result")
[ "$frames" -ge 96000 ] || { echo "FAIL: longest identical stretch $frames frames" >&2; exit 1; }
