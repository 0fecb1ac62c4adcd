#!/usr/bin/env bash
# Fuzzes the module loader with libFuzzer for a bounded time (FUZZ_SECONDS, default 120).
# Builds a clang build with the sanitizers and coverage in BUILD_DIR (default build/fuzz),
# starts from the saved corpus in fuzz/corpus, and keeps new inputs in BUILD_DIR/corpus and
# crashing ones in BUILD_DIR/artifacts.
#   scripts/run-fuzz.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-build/fuzz}
seconds=${FUZZ_SECONDS:-120}

cmake -S "$root" -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSELFPATCH_SANITIZE=ON -DSELFPATCH_FUZZ=ON \
      -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$out" --target module_fuzzer -j "$(nproc)"
mkdir -p "$out/corpus" "$out/artifacts"
"$out/fuzz/player/module_fuzzer" "$out/corpus" "$root/fuzz/corpus" \
    -max_total_time="$seconds" -max_len=16384 -timeout=20 \
    -artifact_prefix="$out/artifacts/" -print_final_stats=1
