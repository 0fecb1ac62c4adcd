// Block rendering speed, as a multiple of real time: a long synthetic 32-channel song built
// straight into the records, the 8-channel game module flow.xm (fetched by the tests), and a
// 24-channel module with notes and effects on every channel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "player/heap.h"
#include "player/player.h"
#include "player/records.h"
#include "player/render.h"
#include "player/source.h"
#include "busy_module.h"

namespace {

using namespace player;

// Seconds of audio rendered, divided by the time taken through kIsRate: 100 means one second of
// sound takes 10 ms. Converting iterations to double first keeps the division from being done in
// integers.
void reportRealTime(benchmark::State& state) {
    state.counters["x_real_time"] = benchmark::Counter(
        double(state.iterations()) * BlockFrames / OutputRate, benchmark::Counter::kIsRate);
}

// 32 channels, 16 patterns of 64 rows, a note on every channel every other row with a mix of
// vibrato, volume slides and arpeggio; 8 looped instruments of 4096-frame waves.
class SyntheticSong {
public:
    static constexpr int Channels = 32, Patterns = 16, Rows = 64, Instruments = 8;
    static constexpr uint32_t Frames = 4096;

    // Builds the parts that stay the same between runs: samples, instruments and patterns. What
    // playing changes is set by start.
    SyntheticSong()
        : voices_(2 * Channels), channels_(Channels), patterns_(Patterns),
          cells_(size_t(Patterns) * Rows * Channels), instruments_(Instruments) {
        uint32_t x = 12345;
        auto next = [&x] { return x = x * 1664525u + 1013904223u; };
        for (int i = 0; i < Instruments; ++i) {
            blocks_.emplace_back(new uint64_t[Sample::blockSize(Frames) / 8 + 1]());
            Sample* s = reinterpret_cast<Sample*>(blocks_.back().get());
            s->length = Frames;
            s->loopType = uint8_t(1 + i % 2);
            s->loopStart = 512;
            s->loopLength = Frames - 512;
            s->volume = 48;
            s->panning = uint8_t(32 * i);
            int16_t* d = s->data();
            // Noise of -2048 to 2047 on a ramp that climbs from 0 to 12600 every 64 frames; the
            // sum stays well inside 16 bits.
            for (uint32_t k = 0; k < Frames; ++k) d[k] = int16_t(next() >> 20) - 2048 + int16_t((k % 64) * 200);
            // Frames around the sample hold what interpolation should meet there: the first frame
            // repeated in front, and behind the end the three frames from 512 on, where a forward
            // loop continues.
            d[-1] = d[0];
            for (uint32_t k = 0; k < 3; ++k) d[Frames + k] = d[512 + k];
            Instrument& ins = instruments_[size_t(i)];
            ins.samples[0] = s;
            ins.fadeout = 512;
            ins.vibType = 0;
            ins.vibDepth = 4;
            ins.vibRate = 8;
        }
        // 0 is listed twice, so about a third of the cells carry the arpeggio.
        const uint8_t effects[] = {0, 4, 0x0A, 0, 3, 0x0E};
        for (int p = 0; p < Patterns; ++p) {
            for (int r = 0; r < Rows; ++r) {
                for (int c = 0; c < Channels; ++c) {
                    // Cells lie pattern by pattern, row by row: p = 1, r = 2, c = 3 is (64 + 2) *
                    // 32 + 3 = 2115.
                    PatternCell& cell = cells_[(size_t(p) * Rows + r) * Channels + c];
                    // A checkerboard: 16 of the 32 channels start a note on each row, the other 16
                    // on the next.
                    if ((r + c) % 2 == 0) {
                        cell.note = uint8_t(37 + next() % 36);
                        cell.instrument = uint8_t(1 + (c % Instruments));
                    }
                    cell.effect = effects[next() % 6];
                    cell.effectParam = cell.effect == 0x0E ? 0x00 : uint8_t(next() >> 24);
                    if (cell.effect == 0) cell.effectParam = 0x37;  // arpeggio
                }
            }
            // The entry points into cells_ and owns nothing; each pattern covers 64 * 32 = 2048
            // cells.
            patterns_[size_t(p)] = PatternEntry{Rows, 1, &cells_[size_t(p) * Rows * Channels]};
        }
    }

    // Puts the song at its start, as the loader leaves it.
    void start() {
        // The resets come first because they clear every field, including the pointers set below.
        song = SongState{};
        for (Voice& v : voices_) v = Voice{};
        for (Channel& ch : channels_) ch = Channel{};
        for (int c = 0; c < Channels; ++c) {
            // Each channel starts on the even voice of its pair and leaves the odd one free.
            channels_[size_t(c)].voice = &voices_[size_t(2 * c)];
            voices_[size_t(2 * c)].increment = 1;
        }
        song.patternTable = patterns_.data();
        song.instrumentTable = instruments_.data();
        song.instrumentCount = Instruments;
        song.patternCount = Patterns;
        song.songLength = Patterns;
        for (int p = 0; p < Patterns; ++p) song.orderTable[p] = uint8_t(p);
        song.channelCount = Channels;
        song.voiceArray = voices_.data();
        song.channelArray = channels_.data();
        song.flags = LinearFrequencies;
        // At speed 6 and 125 BPM a tick lasts 2.5 / 125 s = 20 ms and a row 120 ms, so the 16 * 64
        // rows make about 123 seconds.
        song.speed = song.defaultTempo = 6;
        song.defaultBpm = 125;
        song.globalVolume = 64;
        setTempo(125);
        playerState.noLoop = 0;
        playerState.paused = 0;
        playerState.outputDivisor = 16;
        playerState.nextBlock = 0;
    }

private:
    // Sized once in the constructor and not resized afterwards, since the patterns, the channels
    // and the global song hold pointers into these vectors.
    std::vector<Voice> voices_;
    std::vector<Channel> channels_;
    std::vector<PatternEntry> patterns_;
    std::vector<PatternCell> cells_;
    std::vector<Instrument> instruments_;
    std::vector<std::unique_ptr<uint64_t[]>> blocks_;
};

void RenderSynthetic32Channels(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count. The
    // static song is built once, and start rewinds it for each call.
    static SyntheticSong synthetic;
    synthetic.start();
    for (auto _ : state) {
        FillBlock();
        benchmark::DoNotOptimize(WaveBuffer);
    }
    reportRealTime(state);
}
BENCHMARK(RenderSynthetic32Channels);

// Loads a module from memory and renders it block after block, looping.
void renderModule(benchmark::State& state, const std::vector<uint8_t>& bytes, const char* what) {
    playerState.outputDivisor = 16;
    // Empty bytes stand for a module that could not be read. That and a refusal by the loader both
    // skip the benchmark with the caller's message.
    if (bytes.empty() || !PlayerLoadSong(MemorySource, bytes.data(), bytes.size(), false, false)) {
        state.SkipWithError(what);
        return;
    }
    // Loading is finished before the loop, so only the rendering is timed.
    for (auto _ : state) {
        FillBlock();
        benchmark::DoNotOptimize(WaveBuffer);
    }
    reportRealTime(state);
    DestroyPlayerHeap();
}

void RenderGameModule8Channels(benchmark::State& state) {
    const std::string path = std::string(SELFPATCH_MODULE_CACHE) + "/vodovod/usr/share/games/vodovod/flow.xm";
    std::vector<uint8_t> bytes;
    // If the file cannot be opened, bytes stays empty and renderModule reports the benchmark as
    // skipped.
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    // The temporary string lives until the whole call ends, so its c_str() stays valid inside
    // renderModule.
    renderModule(state, bytes, ("no module at " + path + " (make test fetches it)").c_str());
}
BENCHMARK(RenderGameModule8Channels);

void RenderBusyModule24Channels(benchmark::State& state) {
    // The module's bytes are a temporary that lives until renderModule returns, and building them
    // falls outside the timed loop.
    renderModule(state, benchmodule::busyModule(), "the busy module was refused");
}
BENCHMARK(RenderBusyModule24Channels);

}  // namespace
