#!/usr/bin/env bash
# The patch program's two buttons on BPS patches for targets of 64 MB and 1 GB under Wine, through
# its real window (bigbps makes each target, its patch and the expected result): how long "Select
# file" takes (from the file confirmed in the dialog until the handler has ended: the patch is
# checked and the target's CRC-32 read) and "Patch!" (from the click until its message is up: the
# result written beside the target, checked, put in its place and read back), and the peak memory
# (resident set) of the program's process, which Wine's own share is part of. The floor to compare
# with is a plain copy of the target (dd, 1 MB blocks). Goals: "Patch!" under 5 s and the peak
# under 100 MB for each size.
#   bps_patch_bench.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR [MEGABYTES...]
set -euo pipefail
WIN32_DIR="$(cd "$1" && pwd)"
NATIVE_DIR="$(cd "$2" && pwd)"
SIZES=("${@:3}")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(64 1024)
HERE="$(cd "$(dirname "$0")" && pwd)"
PRODUCT="$WIN32_DIR/selfpatch.exe"
DRIVER="$WIN32_DIR/tests/wine-patch/patch_driver.exe"
for f in "$PRODUCT" "$DRIVER" "$NATIVE_DIR/bigbps"; do
  [ -f "$f" ] || { echo "missing $f (build the Windows and the native side first)" >&2; exit 1; }
done

source "$HERE/../../tests/wine/harness.sh"
harness_start

verdict() { [ "$1" -lt "$2" ] && echo "goal < $2 $3: met" || echo "goal < $2 $3: MISSED"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
for mb in "${SIZES[@]}"; do
  dir="$HARNESS_DIR/bps-$mb"
  mkdir -p "$dir"
  "$NATIVE_DIR/bigbps" "$mb" "$dir"
  cat "$PRODUCT" "$dir/patch.bps" >"$dir/Game.exe"
  # As "Patch!", the copy ends when the system has the bytes, not when they are on the disk.
  sync
  start_ms=$(now_ms)
  dd if="$dir/data.bin" of="$dir/copy.bin" bs=1M status=none
  copy_ms=$(($(now_ms) - start_ms))
  rm "$dir/copy.bin"
  sync

  cd "$dir"
  harness_launch "$dir/Game.exe"
  program=$HARNESS_PID
  steps=$(harness_run 600 "$DRIVER" window:Game "click:Select file" "open:$(harness_winpath "$dir/data.bin")" \
    clock sync clock status clock click:Patch! message clock | tr -d '\r')
  peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$program/status")
  harness_run 60 "$DRIVER" window:Game close >/dev/null
  harness_wait "$program" 30 >/dev/null || true
  cd "$HARNESS_DIR"
  cmp -s "$dir/data.bin" "$dir/expected.bin" || { echo "the $mb MB target is not the patched file" >&2; exit 1; }
  grep -q "Status: file selected!" <<<"$steps" && grep -q "message: Operation completed!" <<<"$steps" ||
    { echo "the buttons did not work: $steps" >&2; exit 1; }
  rm -rf "$dir"

  clocks=($(sed -n 's/^clock: //p' <<<"$steps"))
  select_ms=${clocks[1]}
  patch_ms=${clocks[3]}
  peak_mb=$(((peak_kb + 1023) / 1024))
  printf '%-38s %8s ms\n' "plain copy of the $mb MB target (floor)" "$copy_ms"
  printf '%-38s %8s ms\n' "Select file, $mb MB BPS target" "$select_ms"
  printf '%-38s %8s ms   %s\n' "Patch!, $mb MB BPS target" "$patch_ms" "$(verdict "$patch_ms" 5000 ms)"
  printf '%-38s %8s MB   %s\n' "peak resident memory, $mb MB target" "$peak_mb" "$(verdict "$peak_mb" 100 MB)"
done
