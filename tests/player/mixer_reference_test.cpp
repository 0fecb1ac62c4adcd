// MixVoices against its plain frame-by-frame reference, MixVoicesPlain: random voices of every
// loop kind, forward and backward, steady and ramping gains, silent voices and sample ends, mixed
// in calls of random lengths into buffers that start on and off a 16-byte boundary. Every output
// bit and every voice field must be the same.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "player/mixer.h"

namespace player {
namespace {

struct Random {
    uint32_t x;
    uint32_t next() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }
    uint32_t below(uint32_t n) { return next() % n; }
};

// A sample block laid out as the loader lays it out: a guard frame in front, three behind.
struct RandomSample {
    std::unique_ptr<uint64_t[]> block;
    Sample* s;
    explicit RandomSample(Random& r) {
        const uint32_t n = 1 + r.below(400);
        block.reset(new uint64_t[Sample::blockSize(n) / 8 + 1]());
        s = reinterpret_cast<Sample*>(block.get());
        s->length = n;
        s->loopType = uint8_t(r.below(3));
        s->loopStart = s->loopType ? r.below(n) : 0;
        s->loopLength = s->loopType ? 1 + r.below(n - s->loopStart) : n;
        int16_t* d = s->data();
        for (uint32_t k = 0; k < n; ++k) d[k] = int16_t(r.next());
        d[-1] = d[0];
        const uint32_t loopEnd = s->loopStart + s->loopLength;
        for (uint32_t k = 0; k < Sample::FramesBehind; ++k)
            d[n + k] = s->loopType == 1 ? d[s->loopStart + k % s->loopLength]
                       : s->loopType == 2 ? d[loopEnd - 1]
                                          : d[n - 1];
    }
};

int32_t randomGain(Random& r) { return r.below(4) == 0 ? 0 : int32_t(r.below(129)); }

void randomVoice(Random& r, Voice& v, Sample* s) {
    v = Voice{};
    if (r.below(8) == 0) return;  // no sample
    v.sample = s;
    const bool pingPong = s->loopType == 2;
    v.backward = pingPong && r.below(2) ? 1 : 0;
    const uint32_t loopEnd = s->loopStart + s->loopLength;
    v.position = v.backward ? s->loopStart + r.below(s->loopLength) : r.below(s->length);
    if (r.below(16) == 0 && !v.backward) v.position = loopEnd - 1;
    v.positionFrac = r.below(16) == 0 ? 0xFFFFFFFFu : r.next();
    // Steps up to the player's highest, 768000 Hz at 48000 Hz output: 16 frames a frame, more
    // than many loops are long.
    switch (r.below(4)) {
        case 0: v.increment = 0; break;
        case 1: v.increment = 1; break;
        default: v.increment = r.below(16); break;
    }
    v.incrementFrac = r.below(16) == 0 ? 0 : r.next();
    v.gainLeft = randomGain(r);
    v.gainRight = randomGain(r);
    // Current gains that differ start a ramp; some voices are in the middle of one.
    v.currentLeft = r.below(2) ? v.gainLeft : randomGain(r);
    v.currentRight = r.below(2) ? v.gainRight : randomGain(r);
    if (r.below(4) == 0 && (v.currentLeft != v.gainLeft || v.currentRight != v.gainRight)) {
        v.rampLeftTarget = uint16_t(v.gainLeft);
        v.rampRightTarget = uint16_t(v.gainRight);
        v.rampFramesLeft = int16_t(1 + r.below(139));
        v.rampLeftStep = float(v.gainLeft - v.currentLeft) / (255.0f * 139);
        v.rampRightStep = float(v.gainRight - v.currentRight) / (255.0f * 139);
    }
}

TEST(MixerReference, FastPathGivesThePlainLoopsBitsForRandomVoices) {
    Random r{2463534242u};
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<RandomSample> samples;
        for (int k = 0; k < 3; ++k) samples.emplace_back(r);
        constexpr int Channels = 2;
        Voice fast[2 * Channels], plain[2 * Channels];
        Channel channels[Channels]{};
        for (Voice& v : fast) randomVoice(r, v, samples[r.below(3)].s);
        std::memcpy(static_cast<void*>(plain), fast, sizeof fast);
        // The other voice of each pair is a spare, faded or fading out.
        for (int c = 0; c < Channels; ++c) channels[c].voice = &fast[2 * c + r.below(2)];

        const int calls = 1 + int(r.below(4));
        for (int call = 0; call < calls; ++call) {
            const int frames = 1 + int(r.below(call == 0 ? 1024 : 200));
            const int offset = int(r.below(2));  // frames before the mix, off a 16-byte boundary
            alignas(16) static float fastOut[2 * 1026], plainOut[2 * 1026];
            for (int k = 0; k < 2 * (frames + offset); ++k)
                fastOut[k] = plainOut[k] = r.below(2) ? 0.0f : float(int32_t(r.next())) / 65536.0f;

            song = SongState{};
            song.channelCount = Channels;
            song.channelArray = channels;
            song.voiceArray = fast;
            MixVoices(fastOut + 2 * offset, frames);

            for (int c = 0; c < Channels; ++c)
                channels[c].voice = plain + (channels[c].voice - fast);
            song.voiceArray = plain;
            MixVoicesPlain(plainOut + 2 * offset, frames);
            for (int c = 0; c < Channels; ++c)
                channels[c].voice = fast + (channels[c].voice - plain);

            ASSERT_EQ(std::memcmp(fastOut, plainOut, sizeof(float) * 2 * (frames + offset)), 0)
                << "trial " << trial << ", call " << call << ", " << frames << " frames";
            ASSERT_EQ(std::memcmp(fast, plain, sizeof fast), 0)
                << "voices after trial " << trial << ", call " << call;
        }
    }
    song = SongState{};
}

}  // namespace
}  // namespace player
