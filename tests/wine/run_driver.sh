#!/usr/bin/env bash
# Runs one console program of the Windows build under Wine, on the harness's private display and
# prefix, and passes on its output (without CR) and its exit code: for drivers that check a part
# of the Windows side themselves and print one line per check.
#   run_driver.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/harness.sh"

harness_start
trap 'set +e; harness_stop' EXIT
harness_run 240 "$@" | tr -d '\r'
