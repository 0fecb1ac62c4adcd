#!/usr/bin/env bash
# The platform layer's Windows side under Wine: windows_driver.exe checks it and says which check
# failed.
#   windows_test.sh WIN32_BUILD
set -euo pipefail
win32=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/harness.sh"

harness_start
trap 'set +e; harness_stop' EXIT
harness_run 60 "$win32/tests/platform/windows_driver.exe" | tr -d '\r'
