// Loading a large module (about 3 MB: 24 channels, 96 patterns, 48 instruments with 8-bit,
// 16-bit and 4-bit packed samples) from memory, and what PlayerHeap holds afterwards against
// the decoded data: cells, frames and the records themselves.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "player/heap.h"
#include "player/loader.h"
#include "player/records.h"
#include "support/xm_writer.h"

namespace {

// Advances the caller's state in place and returns its upper 24 bits, so the module depends only
// on the seed and the order of the draws.
uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

std::vector<uint8_t> largeModule() {
    uint32_t seed = 12345;
    xmtest::Module m;
    m.channels = 24;
    m.order.clear();
    // 128 positions over 96 patterns: 0 to 95, then 0 to 31 once more.
    for (int i = 0; i < 128; ++i) m.order.push_back(uint8_t(i % 96));
    m.patterns.assign(96, xmtest::Pattern{});
    for (xmtest::Pattern& p : m.patterns) {
        p.rows = 64;
        for (int c = 0; c < 64 * 24; ++c) {
            xmtest::Cell cell;
            // About a third of the cells get a note; the others keep the defaults of a new cell.
            if (nextRandom(seed) % 3 == 0) {
                cell.note = uint8_t(1 + nextRandom(seed) % 96);
                cell.instrument = uint8_t(1 + nextRandom(seed) % 48);
                cell.volumeColumn = uint8_t(0x10 + nextRandom(seed) % 0x40);
            }
            if (nextRandom(seed) % 4 == 0) {
                // Effects and parameters can be arbitrary here because the song is loaded but not
                // played.
                cell.effect = uint8_t(nextRandom(seed) % 16);
                cell.effectParam = uint8_t(nextRandom(seed));
            }
            p.cells.push_back(cell);
        }
    }
    for (int i = 0; i < 48; ++i) {
        xmtest::Instrument ins;
        ins.keymap = std::vector<uint8_t>(96, 0);
        // The keymap names samples 0 and 1 only, so the packed third sample some instruments get
        // is loaded without a note selecting it.
        for (int k = 48; k < 96; ++k) ins.keymap[size_t(k)] = 1;
        ins.volume.points = {{0, 64}, {20, 40}, {60, 0}};
        ins.volume.type = player::EnvelopeOn;
        for (int s = 0; s < 2; ++s) {
            xmtest::SampleData sample;
            // s + 1 gives the first sample a forward loop and the second a ping-pong loop; every
            // third instrument is 16-bit.
            sample.type = uint8_t((i % 3 == 0 ? 0x10 : 0) | (s + 1));
            const int frames = 12000 + int(nextRandom(seed) % 15000);
            for (int f = 0; f < frames; ++f) sample.frames.push_back(int16_t(nextRandom(seed)));
            // Loop fields are in bytes, so 16-bit samples double them. For 12000 frames the loop
            // covers frames 3000 to 9000.
            sample.loopStart = uint32_t(frames / 4) * (sample.type & 0x10 ? 2 : 1);
            sample.loopLength = uint32_t(frames / 2) * (sample.type & 0x10 ? 2 : 1);
            ins.samples.push_back(sample);
        }
        if (i % 8 == 7) {  // a 4-bit packed sample
            xmtest::SampleData packed;
            packed.packing = 0xAD;
            // An odd length makes the half-byte frames round up: 30001 frames need 15001 bytes,
            // after 16 leading ones.
            packed.length = 30001;
            packed.raw = std::vector<uint8_t>(16 + 15001);
            for (uint8_t& b : *packed.raw) b = uint8_t(nextRandom(seed));
            ins.samples.push_back(packed);
        }
        m.instruments.push_back(ins);
    }
    return xmtest::write(m);
}

// Bytes of cells, frames and records the loaded song holds.
size_t decodedBytes() {
    using namespace player;
    const size_t channels = size_t(song.channelCount);
    const size_t instruments = song.instrumentCount & 0xFF;
    // Each channel has two voices, hence the factor 2.
    size_t bytes = 2 * channels * sizeof(Voice) + channels * sizeof(Channel) +
                   song.patternCount * sizeof(PatternEntry) + instruments * sizeof(Instrument);
    for (int p = 0; p < song.patternCount; ++p)
        bytes += size_t(song.patternTable[p].rows) * channels * sizeof(PatternCell);
    // Unused sample slots are null. blockSize covers a sample's record and its frames together, so
    // the record is not added separately.
    for (size_t i = 0; i < instruments; ++i)
        for (const Sample* s : song.instrumentTable[i].samples)
            if (s != nullptr) bytes += Sample::blockSize(s->length);
    return bytes;
}

void LoadLargeModuleFromMemory(benchmark::State& state) {
    // Built once before the loop, so only the loading is timed.
    const std::vector<uint8_t> bytes = largeModule();
    for (auto _ : state) {
        const bool loaded = xmtest::load(bytes);
        benchmark::DoNotOptimize(loaded);
        if (!loaded) state.SkipWithError("module refused");
    }
    // The counters describe the song left by the last iteration, so they are taken before
    // DestroyPlayerHeap.
    const size_t heap = player::PlayerHeapFootprint();
    const size_t decoded = decodedBytes();
    state.counters["module_MB"] = double(bytes.size()) / 1e6;
    state.counters["heap_peak_KB"] = double(heap) / 1024;
    state.counters["decoded_KB"] = double(decoded) / 1024;
    // What the heap takes beyond the decoded data itself.
    state.counters["overhead_B"] = double(heap - decoded);
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
    player::DestroyPlayerHeap();
}
BENCHMARK(LoadLargeModuleFromMemory)->Unit(benchmark::kMillisecond);

}  // namespace
