#include "player/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace player {
namespace {

constexpr float Unit = 1.0f / 255.0f;
constexpr uint32_t Half = 0x80000000u, Quarter = 0x40000000u;

// A sample block as the loader lays it out: a guard frame in front (a copy of frame 0), the
// frames, three guard frames behind (the loop's continuation, or a copy of the last frame).
struct TestSample {
    std::unique_ptr<uint64_t[]> block;
    Sample* s;
    TestSample(std::vector<int16_t> frames, uint8_t loopType, uint32_t loopStart,
               uint32_t loopLength) {
        const uint32_t n = uint32_t(frames.size());
        block.reset(new uint64_t[Sample::blockSize(n) / 8 + 1]());
        s = reinterpret_cast<Sample*>(block.get());
        s->length = n;
        s->loopType = loopType;
        s->loopStart = loopType ? loopStart : 0;
        s->loopLength = loopType ? loopLength : n;
        int16_t* d = s->data();
        std::memcpy(d, frames.data(), n * sizeof(int16_t));
        d[-1] = d[0];
        for (uint32_t k = 0; k < Sample::FramesBehind; ++k)
            d[n + k] = loopType == 1 ? d[loopStart + k % loopLength]
                       : loopType == 2 ? d[s->loopStart + s->loopLength - 1]
                                       : d[n - 1];
    }
};

std::vector<int16_t> rising(int n, int scale = 10) {
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = int16_t((i + 1) * scale);
    return v;
}

// One channel with its voice pair; voice 0 is the channel's current voice.
struct Mix : ::testing::Test {
    Voice voices[2]{};
    Channel channel{};
    void SetUp() override {
        song = SongState{};
        song.channelCount = 1;
        song.voiceArray = voices;
        song.channelArray = &channel;
        channel.voice = &voices[0];
    }
    void TearDown() override { song = SongState{}; }

    // Voice 0 on the sample at a steady gain (no ramp) and the given 32.32 step.
    Voice& play(Sample* s, uint32_t position, uint32_t frac, uint32_t step, uint32_t stepFrac,
                int32_t gain = 255) {
        Voice& v = voices[0];
        v.sample = s;
        v.position = position;
        v.positionFrac = frac;
        v.increment = step;
        v.incrementFrac = stepFrac;
        v.gainLeft = v.gainRight = v.currentLeft = v.currentRight = gain;
        return v;
    }
    std::vector<float> mix(int frames) {
        std::vector<float> out(size_t(2 * frames), 0.0f);
        MixVoices(out.data(), frames);
        return out;
    }
};

// The interpolated value of frames i, i + 1 at the upper 31 bits of the fraction.
float lerp(const Sample* s, int i, uint32_t frac) {
    const int16_t* d = s->data();
    return float(d[i]) + float(d[i + 1] - d[i]) * (float(int32_t(frac >> 1)) * (1.0f / 2147483648.0f));
}

TEST_F(Mix, UnloopedSampleAtStepOnePlaysEveryFrameThenStops) {
    TestSample t(rising(100), 0, 0, 0);
    play(t.s, 0, 0, 1, 0, 128);
    voices[0].gainLeft = voices[0].currentLeft = 64;
    const auto out = mix(150);
    for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(out[2 * k], float((k + 1) * 10) * (64 * Unit)) << k;
        EXPECT_EQ(out[2 * k + 1], float((k + 1) * 10) * (128 * Unit)) << k;
    }
    for (int k = 100; k < 150; ++k) EXPECT_EQ(out[2 * k] + out[2 * k + 1], 0.0f) << k;
    EXPECT_EQ(voices[0].sample, nullptr);
    EXPECT_EQ(voices[0].position, 0u);
    EXPECT_EQ(voices[0].positionFrac, 0u);
}

TEST_F(Mix, ForwardLoopWrapsByTheLoopLength) {
    TestSample t(rising(70), 1, 50, 10);
    Voice& v = play(t.s, 56, 0, 3, 0);
    const auto out = mix(6);
    const int positions[] = {56, 59, 52, 55, 58, 51};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(out[2 * k], float((positions[k] + 1) * 10) * (255 * Unit)) << k;
    EXPECT_EQ(v.position, 54u);
    EXPECT_EQ(v.sample, t.s);
}

TEST_F(Mix, PingPongReflectsAtBothEnds) {
    TestSample t(rising(70), 2, 50, 10);
    Voice& v = play(t.s, 58, Quarter, 0, Half);
    auto out = mix(4);
    const uint32_t fracs[] = {Quarter, Quarter * 3, Quarter, Quarter * 3};
    const int ints[] = {58, 58, 59, 59};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(out[2 * k], lerp(t.s, ints[k], fracs[k])) << k;
    // 60.25 reflects to 59.75 - 2^-32, moving backward.
    EXPECT_EQ(v.position, 59u);
    EXPECT_EQ(v.positionFrac, 0xBFFFFFFFu);
    EXPECT_EQ(v.backward, 1);
    out = mix(2);
    EXPECT_EQ(out[0], lerp(t.s, 59, 0xBFFFFFFFu));
    EXPECT_EQ(out[2], lerp(t.s, 59, 0x3FFFFFFFu));

    // 51.25 backward: 51.25, 50.75, 50.25, then exactly 49.75 reflects to 50.25 - 2^-32.
    v.position = 51;
    v.positionFrac = Quarter;
    mix(3);
    EXPECT_EQ(v.position, 50u);
    EXPECT_EQ(v.positionFrac, 0x3FFFFFFFu);
    EXPECT_EQ(v.backward, 0);
}

TEST_F(Mix, LoopsShorterThanOneStepReflectOrWrapUntilInside) {
    TestSample pingPong(rising(20), 2, 10, 2);
    Voice& v = play(pingPong.s, 10, 0, 5, 0);
    const struct {
        uint32_t position, frac;
        uint8_t backward;
    } cycle[] = {{11, 0, 0}, {11, 0xFFFFFFFF, 1}, {10, 0xFFFFFFFF, 1}, {10, 0, 0}, {11, 0, 0}};
    for (const auto& c : cycle) {
        mix(1);
        EXPECT_EQ(v.position, c.position);
        EXPECT_EQ(v.positionFrac, c.frac);
        EXPECT_EQ(v.backward, c.backward);
    }

    TestSample forward(rising(20), 1, 10, 2);
    play(forward.s, 10, 0, 5, 0);
    const uint32_t positions[] = {11, 10, 11, 10};
    for (uint32_t p : positions) {
        mix(1);
        EXPECT_EQ(v.position, p);
    }

    TestSample single(rising(20), 2, 7, 1);
    play(single.s, 7, 0, 16, 0);
    const auto out = mix(1000);
    EXPECT_EQ(v.sample, single.s);
    EXPECT_EQ(v.position, 7u);
    EXPECT_EQ(out[1998], 80.0f * (255 * Unit));
}

TEST_F(Mix, BackwardSegmentMayEndOneFrameBeforeALoopStartOfZero) {
    // The 8.24 count gives 5 frames where 4 reach the start; the fifth lies at frame -1 and
    // reads the guard frame in front, which equals frame 0.
    TestSample t(rising(8, 100), 2, 0, 8);
    Voice& v = play(t.s, 4, 300, 1, 255);
    v.backward = 1;
    const auto out = mix(5);
    EXPECT_EQ(out[8], 100.0f * (255 * Unit));
    EXPECT_EQ(v.position, 1u);
    EXPECT_EQ(v.positionFrac, 974u);
    EXPECT_EQ(v.backward, 0);
}

TEST_F(Mix, SegmentThatPassesItsEndUncountedStillLoops) {
    // Step 1 + 255 * 2^-32 counts as exactly 1.0 in 8.24; 4 * 2^32 + 500 units before the end
    // that gives 5 frames, more than this call's 4, though the fourth frame passes the end.
    TestSample forward(rising(16), 1, 0, 16);
    Voice& v = play(forward.s, 11, 0xFFFFFFFFu - 499, 1, 255);
    mix(4);
    EXPECT_EQ(v.position, 0u);
    EXPECT_EQ(v.positionFrac, 520u);
    const auto out = mix(4);
    EXPECT_EQ(out[6], lerp(forward.s, 3, 520 + 3 * 255) * (255 * Unit));
    EXPECT_EQ(v.position, 4u);
    EXPECT_EQ(v.positionFrac, 1540u);

    TestSample pingPong(rising(16), 2, 2, 14);
    play(pingPong.s, 6, 500, 1, 255);
    v.backward = 1;
    mix(4);
    EXPECT_EQ(v.backward, 0);
    EXPECT_EQ(v.position, 2u);
    EXPECT_EQ(v.positionFrac, 519u);
}

TEST_F(Mix, LessThanA24BitStepFromAForwardLoopEndStillMovesOn) {
    // 100 * 2^-32 before the loop end the 8.24 count is 0 frames; one frame is produced, or the
    // wrap would put the voice back where it was for ever.
    TestSample t(rising(16), 1, 4, 4);
    Voice& v = play(t.s, 7, 0xFFFFFFFFu - 99, 1, 0);
    const auto out = mix(3);
    EXPECT_EQ(out[0], lerp(t.s, 7, 0xFFFFFFFFu - 99) * (255 * Unit));
    EXPECT_EQ(out[2], lerp(t.s, 4, 0xFFFFFFFFu - 99) * (255 * Unit));
    EXPECT_EQ(out[4], lerp(t.s, 5, 0xFFFFFFFFu - 99) * (255 * Unit));
    EXPECT_EQ(v.position, 6u);
    EXPECT_EQ(v.positionFrac, 0xFFFFFFFFu - 99);
}

TEST_F(Mix, LessThanA24BitStepFromTheEndIsNoFrameUnlessTheLoopIsForward) {
    // 100 * 2^-32 before the end point the 8.24 count is 0 frames: the end is handled at once.
    TestSample unlooped(rising(16), 0, 0, 0);
    Voice& v = play(unlooped.s, 15, 0xFFFFFFFFu - 99, 1, 0);
    auto out = mix(2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(v.sample, nullptr);

    TestSample once(rising(16), 3, 4, 4);  // stops at frame 8
    play(once.s, 7, 0xFFFFFFFFu - 99, 1, 0);
    out = mix(2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(v.sample, nullptr);

    TestSample pingPong(rising(16), 2, 4, 12);
    play(pingPong.s, 15, 0xFFFFFFFFu - 99, 1, 0);
    out = mix(1);  // reflected to 16 + 99 * 2^-32 before its first frame, moving backward
    EXPECT_EQ(out[0], lerp(pingPong.s, 16, 99) * (255 * Unit));
    EXPECT_EQ(v.backward, 1);
    EXPECT_EQ(v.position, 15u);
    EXPECT_EQ(v.positionFrac, 99u);

    play(pingPong.s, 4, 100, 1, 0);
    v.backward = 1;
    out = mix(1);  // reflected at the loop start to 4 - 101 * 2^-32, moving forward
    EXPECT_EQ(out[0], lerp(pingPong.s, 3, 0xFFFFFFFFu - 100) * (255 * Unit));
    EXPECT_EQ(v.backward, 0);
    EXPECT_EQ(v.position, 4u);
    EXPECT_EQ(v.positionFrac, 0xFFFFFFFFu - 100);
}

TEST_F(Mix, LoopTypeThreeStopsAtTheLoopEnd) {
    TestSample t(rising(40), 3, 10, 5);
    Voice& v = play(t.s, 12, 0, 1, 0);
    const auto out = mix(8);
    EXPECT_EQ(out[4], 150.0f * (255 * Unit));
    EXPECT_EQ(out[6], 0.0f);
    EXPECT_EQ(v.sample, nullptr);
}

TEST_F(Mix, VoiceBeyondItsEndAddsNothingAndStaysAsItIs) {
    TestSample t(rising(40), 0, 0, 0);
    Voice& v = play(t.s, 45, 7, 1, 0);
    const auto out = mix(16);
    for (float f : out) EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(v.sample, t.s);
    EXPECT_EQ(v.position, 45u);
    EXPECT_EQ(v.positionFrac, 7u);
}

TEST_F(Mix, ZeroStepUsesTheFallbackFrameCount) {
    // Step below 2^-24: the count to the end point is 2^24 / 0x17C6F rounded up, 173 frames.
    TestSample t(std::vector<int16_t>(1000, 500), 0, 0, 0);
    play(t.s, 999, 0, 0, 100);
    const auto out = mix(200);
    EXPECT_EQ(out[2 * 172], 500.0f * (255 * Unit));
    EXPECT_EQ(out[2 * 173], 0.0f);
    EXPECT_EQ(voices[0].sample, nullptr);
}

TEST_F(Mix, GainRampFromZeroTo128) {
    TestSample t(std::vector<int16_t>(4096, 1000), 1, 0, 4096);
    Voice& v = play(t.s, 0, 0, 1, 0, 128);
    v.currentLeft = v.currentRight = 0;
    const auto out = mix(1024);
    EXPECT_EQ(out[0], 0.0f);
    for (int k = 1; k < 139; ++k)
        EXPECT_NEAR(out[2 * k], 1000.0 * k / 139 * 128 / 255, 1e-3) << k;
    for (int k = 139; k < 1024; ++k) {
        EXPECT_EQ(out[2 * k], 1000.0f * (128 * Unit)) << k;
        EXPECT_EQ(out[2 * k + 1], 1000.0f * (128 * Unit)) << k;
    }
    EXPECT_EQ(v.rampFramesLeft, 0);
    EXPECT_EQ(v.currentLeft, 128);
    EXPECT_EQ(v.rampLeftStep, 0.0f);
    EXPECT_EQ(v.rampRightTarget, 128);
}

TEST_F(Mix, RampSpanningCallsAndRestartedByANewTarget) {
    TestSample t(std::vector<int16_t>(4096, 1000), 1, 0, 4096);
    Voice& v = play(t.s, 0, 0, 1, 0, 128);
    v.currentLeft = v.currentRight = 0;
    mix(50);
    // 50 / 139 of 128, rounded to whole volume units at the end of the call.
    EXPECT_EQ(v.currentLeft, 46);
    EXPECT_EQ(v.rampFramesLeft, 89);

    // The same targets: the ramp goes on from 46 with its stored step.
    Voice copy = v;
    mix(10);
    EXPECT_EQ(v.rampFramesLeft, 79);
    EXPECT_EQ(v.rampLeftStep, copy.rampLeftStep);

    EXPECT_EQ(v.currentLeft, 55);

    // A new target after 50 frames: a fresh 139-frame ramp from where the ramp stood.
    v = copy;
    v.gainLeft = v.gainRight = 64;
    const auto out = mix(200);
    EXPECT_EQ(v.rampLeftStep, 0.0f);
    EXPECT_EQ(v.currentLeft, 64);
    EXPECT_NEAR(out[0], 1000.0 * 46 / 255, 1e-3);
    for (int k = 1; k < 139; ++k)
        EXPECT_NEAR(out[2 * k], 1000.0 * (46 + 18.0 * k / 139) / 255, 1e-3) << k;
    for (int k = 139; k < 200; ++k) EXPECT_EQ(out[2 * k], 1000.0f * (64 * Unit)) << k;
}

TEST_F(Mix, RampedFramesAreTheFrameByFrameSums) {
    // A literal model of the ramp: each frame with the current gains, then each gain plus its
    // step, in floats. Ramps from and to 0 pass through many binary exponents, where the rise
    // of one addition changes; a change of one unit barely moves.
    std::vector<int16_t> noise(4096);
    uint32_t x = 11;
    for (int16_t& f : noise) f = int16_t((x = x * 1103515245u + 12345u) >> 16);
    TestSample t(noise, 1, 0, 4096);
    const struct {
        int32_t fromLeft, toLeft, fromRight, toRight;
    } ramps[] = {{0, 128, 0, 77}, {128, 0, 64, 0}, {37, 38, 90, 89}, {0, 100, 90, 3}, {5, 5, 0, 128}};
    for (const auto& r : ramps) {
        for (int frames : {139, 138, 64, 7, 1}) {
            voices[0] = Voice{};
            Voice& v = play(t.s, 100, 0x12345678u, 0, 0x9ABCDEF1u);
            v.currentLeft = r.fromLeft;
            v.gainLeft = r.toLeft;
            v.currentRight = r.fromRight;
            v.gainRight = r.toRight;
            std::vector<float> out(size_t(2 * frames)), expected(size_t(2 * frames));
            for (int k = 0; k < 2 * frames; ++k) out[size_t(k)] = expected[size_t(k)] = 0.25f * k;

            float left = float(r.fromLeft) * Unit, right = float(r.fromRight) * Unit;
            const float leftStep = float(r.toLeft - r.fromLeft) / (255.0f * 139);
            const float rightStep = float(r.toRight - r.fromRight) / (255.0f * 139);
            uint64_t p = (uint64_t(100) << 32) | 0x12345678u;
            for (int k = 0; k < frames; ++k) {
                const float a = lerp(t.s, int(p >> 32), uint32_t(p));
                expected[size_t(2 * k)] += a * left;
                expected[size_t(2 * k + 1)] += a * right;
                left += leftStep;
                right += rightStep;
                p += 0x9ABCDEF1u;
            }
            MixVoices(out.data(), frames);
            EXPECT_EQ(out, expected) << r.fromLeft << " to " << r.toLeft << ", " << frames;
            EXPECT_EQ(v.currentLeft, frames == 139 ? r.toLeft : std::lround(left * 255.0f));
            EXPECT_EQ(v.currentRight, frames == 139 ? r.toRight : std::lround(right * 255.0f));
            EXPECT_EQ((uint64_t(v.position) << 32) | v.positionFrac, p);
        }
    }
}

TEST_F(Mix, EveryRampOfGainsIsTheFloatSumsFrameByFrame) {
    // A ramp's gains start at a whole volume (0..128) / 255 and move by (target - start) / (255 *
    // 139) from where the ramp began, so these are all the gain sequences a ramp can make: each
    // start with each step, left and right at once, through all 139 frames. On frames of value 1
    // at step 1 the mix holds the gains themselves.
    TestSample t(std::vector<int16_t>(200, 1), 1, 0, 200);
    std::vector<float> out(2 * 139);
    for (int32_t start = 0; start <= 128; ++start) {
        for (int32_t change = -128; change <= 128; ++change) {
            voices[0] = Voice{};
            Voice& v = play(t.s, 0, 0, 1, 0, 0);
            v.currentLeft = start;
            v.currentRight = 128 - start;
            const float leftStep = float(change) / (255.0f * 139);
            const float rightStep = float(-change / 2) / (255.0f * 139);
            v.rampLeftStep = leftStep;
            v.rampRightStep = rightStep;
            v.gainLeft = v.gainRight = 64;  // the targets of the ramp that goes on
            v.rampLeftTarget = v.rampRightTarget = 64;
            v.rampFramesLeft = 139;
            std::fill(out.begin(), out.end(), 0.0f);
            MixVoices(out.data(), 139);
            float left = float(start) * Unit, right = float(128 - start) * Unit;
            for (int k = 0; k < 139; ++k) {
                ASSERT_EQ(out[size_t(2 * k)], left) << start << " by " << change << ", " << k;
                ASSERT_EQ(out[size_t(2 * k + 1)], right) << start << " by " << -change / 2;
                left += leftStep;
                right += rightStep;
            }
        }
    }
}

TEST_F(Mix, OnlyTheChangedSideRamps) {
    TestSample t(std::vector<int16_t>(4096, 1000), 1, 0, 4096);
    Voice& v = play(t.s, 0, 0, 1, 0, 100);
    v.gainRight = 0;
    const auto out = mix(139);
    for (int k = 0; k < 139; ++k) EXPECT_EQ(out[2 * k], 1000.0f * (100 * Unit)) << k;
    EXPECT_EQ(out[1], 1000.0f * (100 * Unit));
    EXPECT_NEAR(out[2 * 100 + 1], 1000.0 * (100 - 100.0 * 100 / 139) / 255, 1e-3);
    EXPECT_EQ(v.currentRight, 0);
}

TEST_F(Mix, FadedSpareVoiceRestsWhileTheCurrentVoiceMovesOnAtGainZero) {
    TestSample t(rising(100), 0, 0, 0);
    Voice& spare = play(t.s, 10, 0, 1, 0, 0);
    channel.voice = &voices[1];
    Voice& current = voices[1];
    current.sample = t.s;
    current.position = 90;
    current.increment = 1;
    const auto out = mix(20);
    for (float f : out) EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(spare.position, 10u);
    EXPECT_EQ(spare.sample, t.s);
    EXPECT_EQ(current.sample, nullptr);
}

TEST_F(Mix, SilentVoiceAddsNothingAndMovesOnAsIfHeard) {
    // The same note twice, at gain 90 and at gain 0, through ping-pong reflections: the silent
    // one (the channel's current voice, so it is mixed) ends where the heard one does, and the
    // mix is that of the heard one alone.
    TestSample t(rising(300), 2, 20, 200);
    auto start = [&](Voice& v, int32_t gain) {
        v = Voice{};
        v.sample = t.s;
        v.position = 30;
        v.positionFrac = Quarter;
        v.increment = 1;
        v.incrementFrac = 0x3456789Au;
        v.gainLeft = v.gainRight = v.currentLeft = v.currentRight = gain;
    };
    start(voices[0], 90);
    start(voices[1], 0);
    channel.voice = &voices[1];
    const auto both = mix(900);
    EXPECT_EQ(voices[1].position, voices[0].position);
    EXPECT_EQ(voices[1].positionFrac, voices[0].positionFrac);
    EXPECT_EQ(voices[1].backward, voices[0].backward);
    EXPECT_EQ(voices[1].backward, 1);

    start(voices[0], 90);
    voices[1] = Voice{};
    EXPECT_EQ(both, mix(900));
}

TEST_F(Mix, SteadyFramesInGroupsEqualFramesOneByOne) {
    std::vector<int16_t> noise(3000);
    uint32_t x = 7;
    for (int16_t& f : noise) f = int16_t((x = x * 1103515245u + 12345u) >> 16);
    TestSample t(noise, 2, 100, 2500);
    Voice& v = play(t.s, 2400, 0x12345678u, 1, 0x9ABCDEF1u, 77);
    v.gainRight = v.currentRight = 200;
    const Voice start = v;
    const auto grouped = mix(1023);
    const Voice after = v;
    v = start;
    std::vector<float> single(2 * 1023, 0.0f);
    for (int k = 0; k < 1023; ++k) MixVoices(single.data() + 2 * k, 1);
    EXPECT_EQ(grouped, single);
    EXPECT_EQ(v.position, after.position);
    EXPECT_EQ(v.positionFrac, after.positionFrac);
    EXPECT_EQ(v.backward, after.backward);
}

TEST_F(Mix, VoicesAddUpInOrder) {
    TestSample a(std::vector<int16_t>(64, 300), 1, 0, 64);
    TestSample b(std::vector<int16_t>(64, -100), 1, 0, 64);
    play(a.s, 0, 0, 1, 0, 255);
    Voice& other = voices[1];
    other = voices[0];
    other.sample = b.s;
    other.gainRight = other.currentRight = 51;
    std::vector<float> out(8, 1.0f);
    MixVoices(out.data(), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(out[2 * k], (1.0f + 300.0f * (255 * Unit)) + -100.0f * (255 * Unit));
        EXPECT_EQ(out[2 * k + 1], (1.0f + 300.0f * (255 * Unit)) + -100.0f * (51 * Unit));
    }
}

}  // namespace
}  // namespace player
