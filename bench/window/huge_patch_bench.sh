#!/usr/bin/env bash
# The patch program's two buttons on a patch of 3,000,000 one-byte records (18 MB) under Wine,
# through its real window: how long "Select file" and "Patch!" each take (from the file confirmed
# in the dialog, and from the click, until the handler has ended), and the peak memory (resident
# set) of the program's process. Goals: each button under 10 s, the peak under 200 MB.
#   huge_patch_bench.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR [RECORDS]
set -euo pipefail
WIN32_DIR="$(cd "$1" && pwd)"
NATIVE_DIR="$(cd "$2" && pwd)"
RECORDS="${3:-3000000}"
HERE="$(cd "$(dirname "$0")" && pwd)"
PRODUCT="$WIN32_DIR/selfpatch.exe"
DRIVER="$WIN32_DIR/tests/wine-patch/patch_driver.exe"
for f in "$PRODUCT" "$DRIVER" "$NATIVE_DIR/manyrecords"; do
  [ -f "$f" ] || { echo "missing $f (build the Windows and the native side first)" >&2; exit 1; }
done

source "$HERE/../../tests/wine/harness.sh"
harness_start

dir="$HARNESS_DIR/huge"
mkdir -p "$dir"
"$NATIVE_DIR/manyrecords" "$RECORDS" "$dir"
cat "$PRODUCT" "$dir/patch.ips" >"$dir/Game.exe"
cd "$dir"
harness_launch "$dir/Game.exe"
program=$HARNESS_PID

# "Select file" from the dialog's end until the handler ends; "Patch!" from the click until its
# message is up. The peak is read while the process still runs.
steps=$(harness_run 300 "$DRIVER" window:Game "click:Select file" "open:$(harness_winpath "$dir/data.bin")" \
  clock sync clock status clock click:Patch! message clock | tr -d '\r')
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$program/status")
harness_run 60 "$DRIVER" window:Game close >/dev/null
harness_wait "$program" 30 >/dev/null || true
cmp -s "$dir/data.bin" "$dir/expected.bin" || { echo "the target is not what the records leave" >&2; exit 1; }
grep -q "Status: file selected!" <<<"$steps" && grep -q "message: Operation completed!" <<<"$steps" ||
  { echo "the buttons did not work: $steps" >&2; exit 1; }

clocks=($(sed -n 's/^clock: //p' <<<"$steps"))
select_ms=${clocks[1]}
patch_ms=${clocks[3]}
peak_mb=$(( (peak_kb + 1023) / 1024 ))
verdict() { [ "$1" -lt "$2" ] && echo "goal < $2 $3: met" || echo "goal < $2 $3: MISSED"; }
printf '%-34s %8s ms   %s\n' "Select file, $RECORDS records" "$select_ms" "$(verdict "$select_ms" 10000 ms)"
printf '%-34s %8s ms   %s\n' "Patch!, $RECORDS records" "$patch_ms" "$(verdict "$patch_ms" 10000 ms)"
printf '%-34s %8s MB   %s\n' "peak resident memory of the process" "$peak_mb" "$(verdict "$peak_mb" 200 MB)"
