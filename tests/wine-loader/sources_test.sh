#!/usr/bin/env bash
# The module sources and the private heap on Windows (under Wine): the driver loads its built-in
# module through every source and compares the records.
#   sources_test.sh WIN32_BUILD
set -euo pipefail
win32=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../wine/harness.sh"

harness_start
trap 'set +e; harness_stop' EXIT
output=$(harness_run 60 "$win32/tests/wine-loader/sources_driver.exe" \
         "$(winepath -w "$HARNESS_DIR/copy.xm")" | tr -d '\r') || { echo "$output"; exit 1; }
echo "$output"
grep -qx 'sources agree' <<<"$output"
