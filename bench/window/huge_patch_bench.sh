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
source "$(dirname "$0")/buttons.sh"
require_built "$WIN32_DIR/selfpatch.exe" "$WIN32_DIR/tests/wine-patch/patch_driver.exe" "$NATIVE_DIR/manyrecords"
harness_start

dir="$HARNESS_DIR/huge"
mkdir -p "$dir"
"$NATIVE_DIR/manyrecords" "$RECORDS" "$dir"
cat "$WIN32_DIR/selfpatch.exe" "$dir/patch.ips" >"$dir/Game.exe"
click_buttons "$dir" 300
printf '%-34s %8s ms   %s\n' "Select file, $RECORDS records" "$select_ms" "$(verdict "$select_ms" 10000 ms)"
printf '%-34s %8s ms   %s\n' "Patch!, $RECORDS records" "$patch_ms" "$(verdict "$patch_ms" 10000 ms)"
printf '%-34s %8s MB   %s\n' "peak resident memory of the process" "$peak_mb" "$(verdict "$peak_mb" 200 MB)"
