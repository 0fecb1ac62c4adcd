#!/usr/bin/env bash
# Runs every benchmark program of the native build (bench/*/NAME_bench).
set -euo pipefail
build=${1:-build/native}
found=0
for program in "$build"/bench/*/*_bench; do
  [ -x "$program" ] || continue
  found=1
  echo "== $(basename "$program")"
  "$program" --benchmark_counters_tabular=true
done
[ "$found" = 1 ] || { echo "no benchmarks built in $build" >&2; exit 1; }
