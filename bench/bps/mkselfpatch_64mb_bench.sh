#!/usr/bin/env bash
# mkselfpatch on the 64 MB pair of bench/bps/pairs.h (changes spread over it, beyond what IPS can
# reach, so the program carries a BPS patch): the time and the peak memory (resident set) of the
# native tool and of the 32-bit Windows tool under Wine, with the patch's size against the plain
# size of the change.
#   mkselfpatch_64mb_bench.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR
set -euo pipefail
WIN32_DIR="$(cd "$1" && pwd)"
NATIVE_DIR="$(cd "$2" && pwd)"
HERE="$(cd "$(dirname "$0")" && pwd)"
for f in "$WIN32_DIR/mkselfpatch.exe" "$WIN32_DIR/selfpatch.exe" "$NATIVE_DIR/mkselfpatch" "$NATIVE_DIR/bench/bps/bps_pair"; do
  [ -f "$f" ] || { echo "missing $f (build the Windows and the native side first)" >&2; exit 1; }
done

source "$HERE/../../tests/wine/harness.sh"
harness_start
trap 'set +e; harness_stop' EXIT
dir="$HARNESS_DIR/large"
mkdir -p "$dir"
change=$("$NATIVE_DIR/bench/bps/bps_pair" "$dir")
cd "$dir"

# GNU time's figures for one run: seconds and peak resident kilobytes.
measure() {
  local out="$1"
  shift
  /usr/bin/time -f '%e %M' -o "$out.time" "$@" >"$out.out" 2>"$out.err" ||
    { echo "$* failed: $(cat "$out.err")" >&2; exit 1; }
  read -r seconds peak_kb <"$out.time"
  printf '%-40s %8s s %8s MB   %s\n' "$out" "$seconds" "$(( (peak_kb + 1023) / 1024 ))" \
    "$(sed -n 's/^mkselfpatch: wrote [^:]*: //p' "$out.out")"
}
echo "64 MB pair, $change bytes of change (new bytes put in)"
measure "native mkselfpatch" "$NATIVE_DIR/mkselfpatch" --stub "$WIN32_DIR/selfpatch.exe" original.bin modified.bin native.exe
measure "mkselfpatch.exe under Wine" timeout -k 5 600 wine "$WIN32_DIR/mkselfpatch.exe" original.bin modified.bin windows.exe
cmp -s native.exe windows.exe || { echo "the Windows and the native tool made different programs" >&2; exit 1; }
