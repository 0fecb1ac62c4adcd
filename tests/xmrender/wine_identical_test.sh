#!/usr/bin/env bash
# Renders every game module played once, and one at three volumes, with the Windows xmrender
# under Wine and the native one, and compares the WAV files byte for byte.
#   wine_identical_test.sh WIN32_BUILD NATIVE_XMRENDER FETCH_MODULES_SCRIPT MODULE_CACHE
set -euo pipefail
win32=$1 native=$2 fetch=$3 cache=$4
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$win32/xmrender.exe" ] || { echo "SKIP: $win32/xmrender.exe is not built" >&2; exit 77; }
. "$here/../wine/harness.sh"

mapfile -t modules < <("$fetch" --cached "$cache")
[ "${#modules[@]}" -ge 10 ] || { echo "the game modules are not in the cache (make deps)" >&2; exit 1; }

harness_start
trap 'set +e; harness_stop' EXIT
failed=0
compare() {  # compare NAME ARGS... (the module and the output file come last)
  local name=$1
  shift
  "$native" "$@" "$HARNESS_DIR/native.wav" >/dev/null
  harness_run 300 "$win32/xmrender.exe" "${@:1:$#-1}" "$(winepath -w "${@: -1}")" \
    "$(winepath -w "$HARNESS_DIR/windows.wav")" >/dev/null
  if cmp -s "$HARNESS_DIR/native.wav" "$HARNESS_DIR/windows.wav"; then
    echo "identical: $name ($(stat -c %s "$HARNESS_DIR/native.wav") bytes)"
  else
    echo "DIFFERENT: $name"
    failed=1
  fi
}
for m in "${modules[@]}"; do
  compare "$(basename "$m")" --no-loop --seconds 1200 "$m"
done
for volume in 0 1 32; do
  compare "$(basename "${modules[0]}") at volume $volume" --volume "$volume" --seconds 20 "${modules[0]}"
done
exit "$failed"
