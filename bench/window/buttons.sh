# What the window benchmarks share: the tests' Wine harness, and one go at the patch program's two
# buttons through its real window. Source it after setting WIN32_DIR (the Windows build).
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/wine/harness.sh"

# require_built FILE...: ends the benchmark when one of the programs it needs is not built.
require_built() {
  local f
  for f in "$@"; do
    [ -f "$f" ] || { echo "missing $f (build the Windows and the native side first)" >&2; exit 1; }
  done
}

# verdict VALUE GOAL UNIT: says whether VALUE is under GOAL.
verdict() { [ "$1" -lt "$2" ] && echo "goal < $2 $3: met" || echo "goal < $2 $3: MISSED"; }

# click_buttons DIR SECONDS: runs DIR/Game.exe (the stub with a patch appended), clicks "Select
# file" and picks DIR/data.bin, then clicks "Patch!", all within SECONDS. Ends the benchmark unless
# both buttons work and leave DIR/expected.bin. Sets select_ms ("Select file" from the file
# confirmed in the dialog until the handler has ended), patch_ms ("Patch!" from the click until
# its message is up) and peak_mb (the peak resident set of the program's process, read while it
# still runs).
click_buttons() {
  local dir=$1 seconds=$2 driver="$WIN32_DIR/tests/wine-patch/patch_driver.exe"
  local program steps peak_kb clocks
  pushd "$dir" >/dev/null
  harness_launch "$dir/Game.exe"
  program=$HARNESS_PID
  steps=$(harness_run "$seconds" "$driver" window:Game "click:Select file" "open:$(harness_winpath "$dir/data.bin")" \
    clock sync clock status clock click:Patch! message clock | tr -d '\r')
  peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$program/status")
  harness_run 60 "$driver" window:Game close >/dev/null
  harness_wait "$program" 30 >/dev/null || true
  popd >/dev/null
  cmp -s "$dir/data.bin" "$dir/expected.bin" || { echo "the target in $dir is not the patched file" >&2; exit 1; }
  grep -q "Status: file selected!" <<<"$steps" && grep -q "message: Operation completed!" <<<"$steps" ||
    { echo "the buttons did not work: $steps" >&2; exit 1; }
  clocks=($(sed -n 's/^clock: //p' <<<"$steps"))
  select_ms=${clocks[1]}
  patch_ms=${clocks[3]}
  peak_mb=$(((peak_kb + 1023) / 1024))
}
