// What the patch engine's benchmarks share: writing their files, and stopping a benchmark whose
// engine step failed, with the reason.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "patch/engine.h"

namespace bench_patch {

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) std::abort();
}

inline void check(const patch::Status& s, benchmark::State& state) {
    if (!s.ok()) state.SkipWithError(s.kind == patch::Status::Kind::WrongHeader ? "wrong header"
                                                                                : patch::errorMessage(s.error).c_str());
}

}  // namespace bench_patch
