#!/usr/bin/env bash
# The GUI layer's controls under Wine: controls_driver.exe checks them and says which check failed.
#   controls_test.sh WIN32_BUILD
set -euo pipefail
win32=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/harness.sh"

harness_start
trap 'set +e; harness_stop' EXIT
harness_run 60 "$win32/tests/gui/controls_driver.exe" | tr -d '\r'
