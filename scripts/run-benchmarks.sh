#!/usr/bin/env bash
# Runs every benchmark program of the native build (bench/*/NAME_bench), then every benchmark
# script (bench/*/NAME_bench.sh), which measure the Windows build's programs under Wine.
#   scripts/run-benchmarks.sh [NATIVE_BUILD_DIR] [WIN32_BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/native}
win32=${2:-build/win32}
found=0
for program in "$build"/bench/*/*_bench; do
  [ -x "$program" ] || continue
  found=1
  echo "== $(basename "$program")"
  "$program" --benchmark_counters_tabular=true
done
for script in "$root"/bench/*/*_bench.sh; do
  [ -f "$script" ] || continue
  found=1
  echo "== $(basename "$script")"
  bash "$script" "$win32" "$build"
done
[ "$found" = 1 ] || { echo "no benchmarks built in $build" >&2; exit 1; }
