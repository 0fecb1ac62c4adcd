// Mixer throughput in voice-frames per second, with steady gains and with a ramp always running.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "player/mixer.h"

namespace {

using namespace player;

constexpr int Channels = 16;
constexpr uint32_t SampleFrames = 65536;

// Points the global song at its own vectors and sample, so a Bench has to stay alive while
// MixVoices runs.
struct Bench {
    std::unique_ptr<uint64_t[]> block;
    std::vector<Voice> voices;
    std::vector<Channel> channels;
    std::vector<float> out;
    Bench() : voices(2 * Channels), channels(Channels), out(2 * BlockFrames) {
        // uint64_t elements give the block 8-byte alignment for the Sample at its start; the + 1
        // makes up for the division rounding down.
        block.reset(new uint64_t[Sample::blockSize(SampleFrames) / 8 + 1]());
        Sample* s = reinterpret_cast<Sample*>(block.get());
        s->length = SampleFrames;
        s->loopType = 1;
        // The loop spans the whole sample, so the voices keep sounding however many blocks are
        // mixed.
        s->loopLength = SampleFrames;
        int16_t* d = s->data();
        uint32_t x = 1;
        // Also fills one frame before the sample and three after it.
        for (int32_t i = -1; i < int32_t(SampleFrames + 3); ++i) {
            x = x * 1664525u + 1013904223u;
            d[i] = int16_t(x >> 16);
        }
        song = SongState{};
        song.channelCount = Channels;
        song.voiceArray = voices.data();
        song.channelArray = channels.data();
        for (int i = 0; i < 2 * Channels; ++i) {
            Voice& v = voices[size_t(i)];
            v.sample = s;
            v.position = uint32_t(i) * 1000;
            // A whole step of 0 plus a fraction moves a voice by less than one frame per output
            // frame, each voice at its own rate.
            v.increment = 0;
            v.incrementFrac = 0x5F3A1234u + uint32_t(i) * 0x01234567u;
            // Target and current gain start equal, so MixSteady has no ramp to run.
            v.gainLeft = v.currentLeft = 40 + i;
            v.gainRight = v.currentRight = 90 - i;
            // Even voices belong to the channels; the odd one after each is that channel's second
            // voice.
            if (i % 2 == 0) channels[size_t(i / 2)].voice = &v;
        }
    }
};

void MixSteady(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        MixVoices(b.out.data(), BlockFrames);
        benchmark::DoNotOptimize(b.out.data());
        benchmark::ClobberMemory();
    }
    state.counters["voice_frames/s"] = benchmark::Counter(
        double(state.iterations()) * 2 * Channels * BlockFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(MixSteady);

void MixRamping(benchmark::State& state) {
    Bench b;
    int32_t flip = 0;
    for (auto _ : state) {
        // A new target before every call of 128 frames keeps every voice ramping.
        for (int piece = 0; piece < BlockFrames; piece += 128) {
            flip ^= 1;
            // The left target alternates between 100 and 60, starting with 100, while the right
            // gain stays steady. BlockFrames has to be a multiple of 128 for the pieces to end
            // exactly at the end of out.
            for (Voice& v : b.voices) v.gainLeft = 60 + 40 * flip;
            MixVoices(b.out.data() + 2 * piece, 128);
        }
        benchmark::DoNotOptimize(b.out.data());
        benchmark::ClobberMemory();
    }
    state.counters["voice_frames/s"] = benchmark::Counter(
        double(state.iterations()) * 2 * Channels * BlockFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(MixRamping);

}  // namespace
