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
source "$(dirname "$0")/buttons.sh"
require_built "$WIN32_DIR/selfpatch.exe" "$WIN32_DIR/tests/wine-patch/patch_driver.exe" "$NATIVE_DIR/bigbps"
harness_start

now_ms() { echo $(($(date +%s%N) / 1000000)); }
for mb in "${SIZES[@]}"; do
  dir="$HARNESS_DIR/bps-$mb"
  mkdir -p "$dir"
  "$NATIVE_DIR/bigbps" "$mb" "$dir"
  cat "$WIN32_DIR/selfpatch.exe" "$dir/patch.bps" >"$dir/Game.exe"
  # As "Patch!", the copy ends when the system has the bytes, not when they are on the disk.
  sync
  start_ms=$(now_ms)
  dd if="$dir/data.bin" of="$dir/copy.bin" bs=1M status=none
  copy_ms=$(($(now_ms) - start_ms))
  rm "$dir/copy.bin"
  sync

  click_buttons "$dir" 600
  rm -rf "$dir"
  printf '%-38s %8s ms\n' "plain copy of the $mb MB target (floor)" "$copy_ms"
  printf '%-38s %8s ms\n' "Select file, $mb MB BPS target" "$select_ms"
  printf '%-38s %8s ms   %s\n' "Patch!, $mb MB BPS target" "$patch_ms" "$(verdict "$patch_ms" 5000 ms)"
  printf '%-38s %8s MB   %s\n' "peak resident memory, $mb MB target" "$peak_mb" "$(verdict "$peak_mb" 100 MB)"
done
