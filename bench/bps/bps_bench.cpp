// The sizes of the patches mkselfpatch makes for real file pairs (bench/bps/pairs.h): the BPS
// patch against the IPS patch (0 where IPS cannot hold the change) and against the plain size of
// the change, with the time the differ takes. Every BPS patch is applied by the engine and must
// give MODIFIED.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bps/pairs.h"
#include "patch/bps_memory.h"
#include "tools/mkselfpatch/bps_differ.h"
#include "tools/mkselfpatch/encoder.h"

namespace {

void PatchSize(benchmark::State& state, benchpairs::Pair (*make)()) {
    const benchpairs::Pair pair = make();
    mkselfpatch::BpsPatch bps;
    for (auto _ : state) {
        bps = mkselfpatch::makeBpsPatch(pair.original, pair.modified);
        benchmark::DoNotOptimize(bps.bytes.data());
    }
    std::vector<uint8_t> applied;
    if (!patch::applyBpsInMemory(pair.original.data(), pair.original.size(), bps.bytes.data(), bps.bytes.size(),
                                 pair.name, applied).ok() ||
        applied != pair.modified) {
        state.SkipWithError("the BPS patch does not give MODIFIED");
        return;
    }
    const mkselfpatch::Encoded ips = mkselfpatch::encodePatch(pair.original, pair.modified);
    const double ipsBytes = ips.status == mkselfpatch::Encoded::Status::Ok ? double(ips.patch.bytes.size()) : 0;
    state.counters["file_bytes"] = double(pair.modified.size());
    state.counters["change_bytes"] = double(pair.changeBytes);
    state.counters["ips_bytes"] = ipsBytes;
    state.counters["bps_bytes"] = double(bps.bytes.size());
    state.counters["bps_per_change"] = double(bps.bytes.size()) / double(pair.changeBytes);
    state.counters["bps_per_ips"] = ipsBytes > 0 ? double(bps.bytes.size()) / ipsBytes : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pair.modified.size()));
}

BENCHMARK_CAPTURE(PatchSize, translation_game, benchpairs::translation)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PatchSize, translation_messages, benchpairs::messagesTranslation)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PatchSize, scattered_fixes, benchpairs::scatteredFixes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PatchSize, inserted_data, benchpairs::insertedData)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PatchSize, 64_MB_changes_spread, benchpairs::large)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
