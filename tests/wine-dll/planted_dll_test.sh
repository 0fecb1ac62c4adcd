#!/usr/bin/env bash
# A DLL planted in the download folder. The program, its music and a winmm.dll that leaves
# winmm.dll.loaded beside itself when loaded share one folder, the program's start folder too.
# WINEDLLOVERRIDES="winmm=n,b" gives Windows' search order for a DLL that is not a KnownDLL:
# the program's folder first.
#   planted_dll_test.sh WIN32_BUILD NATIVE_BUILD CASE
# CASE planted: the ordinary search takes the planted DLL (the control); each way the programs
#   load DLLs takes the system's; and the program plays its music without ever loading it.
# CASE no-winmm: with winmm.dll missing altogether, the window still comes up, fades in and
#   closes on request, and nothing reaches the sound server.
set -euo pipefail
win32=$(realpath "$1") native=$(realpath "$2") case=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/harness.sh"
. "$here/../wine-audio/pulse.sh"

artefacts="$win32/tests/wine-dll"
for f in "$win32/selfpatch.exe" "$win32/tests/wine/window_driver.exe" "$artefacts/winmm.dll" \
         "$artefacts/load_driver.exe" "$native/mkdemoxm"; do
  [ -f "$f" ] || { echo "missing $f: build the Windows side first (make win32)" >&2; exit 1; }
done
audio_session_start
folder="$HARNESS_DIR/Downloads"
mkdir -p "$folder"
cp "$win32/selfpatch.exe" "$artefacts/winmm.dll" "$artefacts/load_driver.exe" "$folder/"
"$native/mkdemoxm" "$folder/selfpatch.xm"
loaded="$folder/winmm.dll.loaded"
cd "$folder"
pulse_start "$HARNESS_DIR/pulse"
pulse_record "$HARNESS_DIR/recorded.raw"

fail() { echo "FAIL: $*" >&2; exit 1; }
# Bytes of the recording that are not silence.
sound() { pulse_sound "$HARNESS_DIR/recorded.raw"; }

if [ "$case" = no-winmm ]; then
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winmm="
  harness_run 120 "$win32/tests/wine/window_driver.exe" close-after-fade-in \
    "$(harness_winpath "$folder/selfpatch.exe")" "$(harness_winpath "$folder")" selfpatch ||
    fail "the window without winmm.dll"
  pulse_record_stop
  [ "$(sound)" -eq 0 ] || fail "sound without winmm.dll"
  echo "no winmm.dll: the window works, no sound"
  exit 0
fi
[ "$case" = planted ] || { echo "unknown case $case" >&2; exit 2; }
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winmm=n,b"

# The control: without the program's precautions the planted DLL is taken.
got=$(harness_run 60 ./load_driver.exe plain | tr -d '\r') || true
echo "plain: $got"
[ -f "$loaded" ] || fail "the planted DLL was not loaded by the ordinary search; the test shows nothing"
rm -f "$loaded"

system=$(harness_winpath "$WINEPREFIX/drive_c/windows/system32/winmm.dll")
for how in restricted system by-path; do
  got=$(harness_run 60 ./load_driver.exe "$how" | tr -d '\r') || fail "$how: $got"
  echo "$how: $got"
  [ ! -f "$loaded" ] || fail "$how loaded the planted DLL"
  # Wine names its system folder C:\windows\system32, in any letter case.
  [ "${got,,}" = 'path=c:\windows\system32\winmm.dll' ] || fail "$how loaded $got, not $system"
done

# The program: music, and never the planted DLL.
harness_launch ./selfpatch.exe
pid=$HARNESS_PID
settled() { [ -f "$loaded" ] || [ "$(sound)" -gt 0 ] || ! kill -0 "$pid" 2>/dev/null; }
harness_wait_for 60 "music at the sound server" settled || true
[ ! -f "$loaded" ] || fail "the program loaded the planted DLL"
[ "$(sound)" -gt 0 ] || kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$HARNESS_DIR/programs.log")"
[ "$(sound)" -gt 0 ] || fail "no music within 60 s"
harness_end "$pid"
pulse_record_stop
[ ! -f "$loaded" ] || fail "the program loaded the planted DLL"
echo "the program played its music and left the planted DLL alone"
