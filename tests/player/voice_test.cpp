/*
 * Pins down how a note becomes a period and how finalizeVoice turns a channel's period, volume,
 * panning and vibrato into a voice's increment and gains. A test builds a Song, which points the
 * global `song` at its own arrays, sets channel fields and update flags, calls finalizeVoice once
 * per simulated tick and reads the voice that `ch.voice` then names. Vibrato and volume state stay
 * in the channel between calls, so the finalizeVoice case tables use a fresh Song for each case.
 */
#include "player/voice.h"

#include <gtest/gtest.h>

#include "player/fmath.h"

namespace player {
namespace {

// Two channels with their voice pairs, in the layout the loader gives.
struct Song {
    Voice voices[4]{};
    Channel channels[2]{};
    Instrument ins{};
    Sample sample{};
    // The global `song` receives pointers into this object, so only one Song can be in use at a
    // time and it must stay where it was built.
    explicit Song(uint16_t flags) {
        song = SongState{};
        song.flags = flags;
        song.globalVolume = 64;
        song.channelCount = 2;
        song.voiceArray = voices;
        song.channelArray = channels;
        for (int i = 0; i < 2; ++i) {
            // Channel i owns voices 2i and 2i + 1 and starts on the even one; the odd one is the
            // partner that a new note can move to.
            channels[i].voice = &voices[2 * i];
            voices[2 * i].increment = 1;
        }
    }
    // Clears the global so that it does not keep pointers to arrays that are going away.
    ~Song() { song = SongState{}; }
};

// The expected values follow 7680 - 64 * note - finetune / 2, with the division cut toward zero:
// note 48 with finetune -3 gives 4608 + 1 = 4609. High notes may go negative, as 254 does.
TEST(PeriodForNote, LinearPeriods) {
    Song s(LinearFrequencies);
    const struct {
        int note;
        int8_t finetune;
        int32_t period;
    } cases[] = {{48, 0, 4608}, {48, -128, 4672}, {48, 127, 4545}, {48, -3, 4609},
                 {0, 0, 7680},  {95, 0, 1600},    {254, 0, -8576}};
    for (const auto& c : cases) {
        s.sample.finetune = c.finetune;
        EXPECT_EQ(periodForNote(c.note, s.sample), c.period) << c.note << " " << int(c.finetune);
    }
}

// Finetune moves the period by 1/128 steps toward the next semitone. From 1712 to 1616 is 96, so
// finetune 100 takes off 75 and gives 1637; -128 lands fully on the semitone below, 1814.
TEST(PeriodForNote, AmigaPeriodsInterpolateTowardTheNeighbourSemitone) {
    Song s(0);
    const struct {
        int note;
        int8_t finetune;
        int32_t period;
    } cases[] = {{48, 0, 1712},   {48, 64, 1664}, {48, 100, 1637}, {48, -1, 1712},
                 {48, -128, 1814}, {0, 0, 27392}, {108, 0, 54}};
    for (const auto& c : cases) {
        s.sample.finetune = c.finetune;
        EXPECT_EQ(periodForNote(c.note, s.sample), c.period) << c.note << " " << int(c.finetune);
    }
}

// The expected pair is frequency / output rate, as a whole part and a 32-bit fraction. With 48000
// frames per second, 66904 Hz gives 1 and 18904 / 48000 * 2^32 = 1691501286. A frequency outside
// 100 to 768000 Hz becomes 100 Hz, and the Amiga quotient is cut where the linear one is rounded.
TEST(FinalizeVoice, FrequencyToIncrement) {
    const struct {
        uint16_t flags;
        int32_t period, delta;
        uint32_t increment, frac;
    } cases[] = {
        {LinearFrequencies, 4608, 0, 0, 748308572},   // 8363 Hz
        {LinearFrequencies, 4608 - 768 * 3, 0, 1, 1691501286},  // 66904 Hz
        {LinearFrequencies, 4608, -768, 0, 374199025},  // 4181.5 rounds to 4182
        {LinearFrequencies, -100000, 0, 0, 8947848},  // far above 768000 Hz: 100 Hz
        {LinearFrequencies, 100000, 0, 0, 8947848},   // below 100 Hz
        {0, 1712, 0, 0, 748219094},                   // 8362 Hz
        {0, 1, 0, 0, 8947848},                        // 14317056 Hz: 100 Hz
        {0, -5, 0, 0, 8947848},                       // negative: 100 Hz
        {0, 143170, 0, 0, 8947848},                   // exactly 100 Hz
    };
    for (const auto& c : cases) {
        Song s(c.flags);
        Channel& ch = s.channels[0];
        ch.period = c.period;
        ch.periodDelta = c.delta;
        finalizeVoice(ch, s.sample, s.ins);
        EXPECT_EQ(ch.voice->increment, c.increment) << c.period;
        EXPECT_EQ(ch.voice->incrementFrac, c.frac) << c.period;
    }
}

// Every linear frequency, computed or found again, over and beyond the numerators the player
// keeps the results of: the formula with pow2, each time (period 0, which keeps the increment,
// aside).
TEST(FinalizeVoice, LinearFrequencySameOnEveryTick) {
    Song s(LinearFrequencies);
    Channel& ch = s.channels[0];
    for (int32_t exponent = -5200; exponent <= 5200; ++exponent) {
        // Exponent 4608 means period 0, which leaves the increment alone and has no formula value
        // to compare with.
        if (exponent == 4608) continue;
        const double f = 8363.0 * pow2(exponent / 768.0);
        // A value that would round above 768000 is replaced by 768001, so the range check on the
        // next line turns it into 100.
        int64_t hz = f < 768000.5 ? roundNearest(f) : 768001;
        if (hz < 100 || hz > 768000) hz = 100;
        // The second pass asks for the same period again, so a result that was kept from the first
        // must equal the computed one.
        for (int tick = 0; tick < 2; ++tick) {
            ch.period = 4608 - exponent;
            ch.periodDelta = 0;
            finalizeVoice(ch, s.sample, s.ins);
            ASSERT_EQ(ch.voice->increment, uint32_t(hz / OutputRate)) << exponent;
            // The remainder is widened to 64 bits before the shift, which would otherwise lose its
            // bits.
            ASSERT_EQ(ch.voice->incrementFrac,
                      uint32_t((uint64_t(hz % OutputRate) << 32) / OutputRate))
                << exponent;
        }
    }
}

TEST(FinalizeVoice, ZeroPeriodKeepsTheIncrement) {
    Song s(LinearFrequencies);
    Channel& ch = s.channels[0];
    ch.voice->increment = 3;
    ch.voice->incrementFrac = 77;
    // Neither field is zero; only their sum is, so it is the effective period that decides. The
    // frequency flag is still raised although the increment stays.
    ch.period = 10;
    ch.periodDelta = -10;
    finalizeVoice(ch, s.sample, s.ins);
    EXPECT_EQ(ch.voice->increment, 3u);
    EXPECT_EQ(ch.voice->incrementFrac, 77u);
    EXPECT_EQ(ch.updateFlags & FreqChanged, FreqChanged);
}

TEST(FinalizeVoice, VolumeAndPanningGains) {
    // Full volume, envelope, fadeout and global volume give 128. Row six is 40/64 * 50/64 *
    // 30000/65536 * 60/64 * 128 = 26.8, rounded to 27. The gains share that by pan and are cut:
    // volume 128 at pan 168 gives 128 * 168 / 255 = 84 right and 128 * 87 / 255 = 43 left.
    const struct {
        int32_t volume, delta, envOut, fadeout, global, panning, panEnv;
        int32_t finalVolume, finalPan, right, left;
    } cases[] = {
        {64, 0, 64, 65536, 64, 128, 32, 128, 128, 64, 63},
        {64, 30, 64, 65536, 64, 255, 32, 128, 255, 128, 0},  // volume held to 64
        {64, 0, 64, 65536, 64, 0, 32, 128, 0, 0, 128},       // hard left
        {32, 0, 64, 65536, 64, 128, 32, 64, 128, 32, 31},
        {64, -70, 64, 65536, 64, 128, 32, 0, 128, 0, 0},
        {40, 0, 50, 30000, 60, 128, 32, 27, 128, 13, 13},
        {64, 0, 64, 65536, 64, 128, 64, 128, 255, 128, 0},  // r = 4: 128 + 32 * 4
        {64, 0, 64, 65536, 64, 64, 0, 128, 0, 0, 128},      // r = 2: 64 - 64
        {64, 0, 64, 65536, 64, 200, 0, 128, 168, 84, 43},   // r = 1: 200 - 32
    };
    for (const auto& c : cases) {
        Song s(LinearFrequencies);
        Channel& ch = s.channels[0];
        ch.volume = c.volume;
        ch.volumeDelta = c.delta;
        ch.volEnvOut = c.envOut;
        ch.fadeout = c.fadeout;
        song.globalVolume = c.global;
        ch.panning = c.panning;
        // An envelope value of 32 is the centre and changes nothing. Other values shift the pan by
        // (value - 32) * r, where r shrinks from 4 at the centre to 0 at the edges, and the result
        // is held to 0..255: 128 + 128 ends at 255.
        ch.panEnvOut = c.panEnv;
        ch.updateFlags = VolumeChanged | PanChanged;
        finalizeVoice(ch, s.sample, s.ins);
        const Voice& v = *ch.voice;
        EXPECT_EQ(v.finalVolume, c.finalVolume) << c.volume << " " << c.panning;
        EXPECT_EQ(v.finalPan, c.finalPan) << c.panning;
        EXPECT_EQ(v.gainRight, c.right) << c.panning;
        EXPECT_EQ(v.gainLeft, c.left) << c.panning;
    }
}

// No update flag is set here, so holding the volume to 0..64 must not depend on one.
TEST(FinalizeVoice, VolumeIsHeldAndStoredBackEveryTick) {
    Song s(LinearFrequencies);
    Channel& ch = s.channels[0];
    ch.volume = 90;
    finalizeVoice(ch, s.sample, s.ins);
    EXPECT_EQ(ch.volume, 64);
    ch.volume = -3;
    finalizeVoice(ch, s.sample, s.ins);
    EXPECT_EQ(ch.volume, 0);
}

TEST(FinalizeVoice, TriggerOnASoundingVoiceMovesToThePartner) {
    Song s(LinearFrequencies);
    // The second channel is used so that a mistake in choosing the pair would show in the voices
    // of the first.
    Channel& ch = s.channels[1];
    Sample first{}, second{}, third{};
    ch.volume = 64;
    ch.volEnvOut = 64;
    ch.fadeout = 65536;
    ch.panning = 128;
    ch.panEnvOut = 32;
    ch.period = 4608;
    ch.voice->startOffset = 12;
    ch.updateFlags = Trigger | VolumeChanged | PanChanged;
    finalizeVoice(ch, first, s.ins);
    Voice& a = s.voices[2];
    ASSERT_EQ(ch.voice, &a);
    EXPECT_EQ(a.sample, &first);
    EXPECT_EQ(a.position, 12u);
    EXPECT_EQ(a.startOffset, 0);
    EXPECT_EQ(a.gainRight, 64);

    // The mixer has moved it on; the second note goes to the partner, the first fades out.
    a.position = 40;
    a.positionFrac = 5;
    a.currentRight = 64;
    a.currentLeft = 63;
    a.rampFramesLeft = 3;
    // The offset is set on the voice that is current before the trigger, yet the new note must
    // start from it on the partner, at position 7.
    a.startOffset = 7;
    ch.updateFlags = Trigger | VolumeChanged;
    finalizeVoice(ch, second, s.ins);
    Voice& b = s.voices[3];
    ASSERT_EQ(ch.voice, &b);
    // The old voice keeps its sample and position while its target gains drop to 0, so there is
    // still something to play during the fade.
    EXPECT_EQ(a.sample, &first);
    EXPECT_EQ(a.position, 40u);
    EXPECT_EQ(a.finalVolume, 0);
    EXPECT_EQ(a.gainRight, 0);
    EXPECT_EQ(a.gainLeft, 0);
    EXPECT_EQ(b.sample, &second);
    EXPECT_EQ(b.position, 7u);
    EXPECT_EQ(b.positionFrac, 0u);
    EXPECT_EQ(b.currentRight, 0);
    EXPECT_EQ(b.currentLeft, 0);
    EXPECT_EQ(b.rampFramesLeft, 0);
    // PanChanged was not set for this note, so the partner must end up with the pan of the voice
    // it replaces.
    EXPECT_EQ(b.finalPan, 128);
    EXPECT_EQ(b.gainRight, 64);
    EXPECT_EQ(b.gainLeft, 63);
    EXPECT_EQ(b.increment, a.increment);
    EXPECT_EQ(b.incrementFrac, a.incrementFrac);

    // A third note overwrites the voice of the first.
    ch.updateFlags = Trigger;
    finalizeVoice(ch, third, s.ins);
    EXPECT_EQ(ch.voice, &a);
    EXPECT_EQ(a.sample, &third);
    // The second note had set this voice's gains to 0, and a trigger without VolumeChanged must
    // still bring them back.
    EXPECT_EQ(a.gainRight, 64);
    EXPECT_EQ(b.gainRight, 0);
    EXPECT_EQ(s.voices[0].sample, nullptr);
}

// The voice has no sample yet, so there is nothing to fade out and no reason to switch to the
// partner.
TEST(FinalizeVoice, TriggerOnASilentVoiceStaysOnIt) {
    Song s(LinearFrequencies);
    Channel& ch = s.channels[0];
    ch.updateFlags = Trigger;
    finalizeVoice(ch, s.sample, s.ins);
    EXPECT_EQ(ch.voice, &s.voices[0]);
    EXPECT_EQ(s.voices[0].sample, &s.sample);
}

TEST(FinalizeVoice, AutoVibratoSweepReachesFullDepthOnTheFifthTick) {
    Song s(LinearFrequencies);
    s.ins.vibType = 1;  // square: 64 for the first half
    s.ins.vibDepth = 8;
    s.ins.vibSweep = 4;
    s.ins.vibRate = 1;
    Channel& ch = s.channels[0];
    ch.period = 4608;
    const int32_t expected[] = {0, 2, 4, 6, 8, 8};  // 8 * 64 * sweep / 4 / 64
    for (int32_t e : expected) {
        // The vibrato is added to `periodDelta`, so without this reset the offsets of earlier
        // ticks would pile up.
        ch.periodDelta = 0;
        ch.updateFlags = 0;
        finalizeVoice(ch, s.sample, s.ins);
        EXPECT_EQ(ch.periodDelta, e);
        EXPECT_EQ(ch.updateFlags & FreqChanged, FreqChanged);
    }
    // The sweep stops at `vibSweep`, while the position went on by the rate of 1 on each of the
    // six ticks.
    EXPECT_EQ(ch.autoVibSweep, 4);
    EXPECT_EQ(ch.autoVibPos, 6);
}

// `vibSweep` stays 0, which gives full depth on the first tick. Types 2 and 3 are ramps of half a
// unit per position, rounded down, with a jump in the middle: type 3 at 129 is (129 - 256) / 2 =
// -63.5, so -64. Type 7 gives the same as 3.
TEST(FinalizeVoice, AutoVibratoWaves) {
    const struct {
        uint8_t type;
        int32_t q;
        int32_t delta;  // depth 64: the wave value itself
    } cases[] = {{0, 0, 0},    {0, 64, 64},   {0, 192, -64}, {0, 1, 2},     {0, 3, 5},
                 {1, 127, 64}, {1, 128, -64}, {2, 0, 0},     {2, 1, -1},    {2, 127, -64},
                 {2, 128, 64}, {2, 255, 0},   {3, 1, 0},     {3, 128, 64},  {3, 129, -64},
                 {3, 255, -1}, {7, 255, -1}};
    for (const auto& c : cases) {
        Song s(LinearFrequencies);
        s.ins.vibType = c.type;
        s.ins.vibDepth = 64;
        Channel& ch = s.channels[0];
        ch.autoVibPos = c.q;
        finalizeVoice(ch, s.sample, s.ins);
        EXPECT_EQ(ch.periodDelta, c.delta) << int(c.type) << " " << c.q;
    }
}

}  // namespace
}  // namespace player
