#!/usr/bin/env bash
# run-demo.sh WIN32_BUILD NATIVE_BUILD (`make run`): makes a demo patch program in build/demo/ (the
# stub with a small IPS patch appended, made by mkselfpatch, carrying an information text and
# music; and a target file to patch) and starts it under Wine. With a display
# it runs there until you close it; without one it runs on a private virtual display, a
# screenshot is saved, the program is closed, and the screenshot's path is printed.
set -euo pipefail
win32="$(realpath "${1:-build/win32}")"
native="$(realpath "${2:-build/native}")"
root="$(cd "$(dirname "$0")/.." && pwd)"
demo="$root/build/demo"
name=selfpatch-demo

mkdir -p "$demo"
# The target, a text a user can read before and after patching, and mkselfpatch's patch program
# that overwrites "UNPATCHED" with "PATCHED!!" and appends three '*', growing the file.
printf 'selfpatch demo target\r\nStatus: UNPATCHED\r\n' >"$demo/demo-target.txt"
modified="$(mktemp "$root/build/demo-modified.XXXXXX")"
printf 'selfpatch demo target\r\nStatus: PATCHED!!\r\n***' >"$modified"
pieces="$(mktemp -d "$root/build/demo-pieces.XXXXXX")"
printf ' selfpatch demo\r\n\r\n This patch program carries a small IPS patch, this text and its music. Press "Select file", choose demo-target.txt beside the program, then press "Patch!". Tick the box first to keep a copy of the unpatched file.\r\n' \
  >"$pieces/info.txt"
"$native/mkdemoxm" "$pieces/music.xm"
"$native/mkselfpatch" --stub "$win32/selfpatch.exe" --txt "$pieces/info.txt" --xm "$pieces/music.xm" \
  "$demo/demo-target.txt" "$modified" "$demo/$name.exe" >/dev/null
rm -rf "$modified" "$pieces"

cd "$demo"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "starting $demo/$name.exe on $DISPLAY; close its window to end"
  WINEDEBUG=-all wine "$name.exe"
  exit 0
fi

# No display: a private one (tests/wine/harness.sh), a screenshot, then close the program.
source "$root/tests/wine/harness.sh"
harness_start
cp "$win32/tests/wine/window_driver.exe" "$HARNESS_DIR/"
marker="$HARNESS_DIR/shown"
harness_run 120 "$HARNESS_DIR/window_driver.exe" show "$(harness_winpath "$demo/$name.exe")" \
  "$(harness_winpath "$demo")" "$name" "$(harness_winpath "$marker")" &
driver=$!
# The driver makes the marker once the window is opaque and drawn.
harness_wait_file "$HARNESS_PATIENCE" "$marker" "$driver" || { echo "the demo window did not appear" >&2; exit 1; }
harness_screenshot "$demo/screenshot.png"
rm -f "$marker"
wait "$driver"
echo "$demo/screenshot.png"
