#!/usr/bin/env bash
# Fuzzes with libFuzzer for a bounded time each (FUZZ_SECONDS, default 120): the module loader
# (fuzz/player), the record reader with the apply path (fuzz/patch), the marker search
# (fuzz/marker), the check data decoder (fuzz/check_data) and the resource reader
# (fuzz/resources), or only the areas named in
# FUZZ_AREAS. Builds a clang build with the sanitizers and coverage in BUILD_DIR (default
# build/fuzz), starts each from its saved corpus in fuzz/AREA/corpus, and keeps new inputs in
# BUILD_DIR/corpus/AREA and crashing ones in BUILD_DIR/artifacts/AREA.
#   scripts/run-fuzz.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-build/fuzz}
seconds=${FUZZ_SECONDS:-120}
areas=${FUZZ_AREAS:-player patch marker check_data resources}

cmake -S "$root" -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELFPATCH_SANITIZE=ON -DSELFPATCH_FUZZ=ON \
      -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
for area in $areas; do
  case $area in
    player) fuzzer=module_fuzzer; max_len=16384 ;;
    patch) fuzzer=patch_fuzzer; max_len=4096 ;;
    marker) fuzzer=marker_fuzzer; max_len=1024 ;;
    check_data) fuzzer=check_data_fuzzer; max_len=256 ;;
    resources) fuzzer=resources_fuzzer; max_len=2048 ;;
    *) echo "unknown fuzz area $area" >&2; exit 1 ;;
  esac
  cmake --build "$out" --target "$fuzzer" -j "${JOBS:-$(nproc)}"
  mkdir -p "$out/corpus/$area" "$out/artifacts/$area"
  "$out/fuzz/$area/$fuzzer" "$out/corpus/$area" "$root/fuzz/$area/corpus" \
      -max_total_time="$seconds" -max_len="$max_len" -timeout=20 \
      -artifact_prefix="$out/artifacts/$area/" -print_final_stats=1
done
