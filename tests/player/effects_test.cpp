// Effects and volume-column commands, played through the sequencer on a song built in place.
// C-4 (cell note 49) has the linear period 4608; one semitone is 64 period units.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "player/effect_steps.h"
#include "sequencer_fixture.h"

namespace player {
namespace {

// One octave is 12 x 64 = 768 units and pitch rises as the period falls, so C5 is 4608 - 768 =
// 3840, D5 is two semitones further at 3712, and B7, 47 semitones above C4, is 4608 - 3008 = 1600.
constexpr int32_t PeriodC4 = 4608, PeriodC5 = 3840, PeriodD5 = 3712, PeriodB7 = 1600;

TEST(Arpeggio, PlaysBaseThirdAndFifthByTickMod3) {
    for (const bool linear : {true, false}) {
        TestSong s(1, {4}, 6, linear ? LinearFrequencies : 0);
        s.note(0, 0, 0, C4, Arpeggio, 0x37);
        // Amiga periods: P(48) = 1712, P(51) = 1440, P(55) = 1143.
        const int32_t third = linear ? 192 : 1440 - 1712, fifth = linear ? 448 : 1143 - 1712;
        // Amiga periods are looked up by the cell note less one: C4 is 48, and the nibbles 3 and 7
        // of 0x37 lead to 51 and 55. Six ticks run the three-step cycle twice.
        const int32_t expected[6] = {0, third, fifth, 0, third, fifth};
        for (int t = 0; t < 6; ++t) {
            ASSERT_TRUE(s.ticks(1));
            EXPECT_EQ(s.ch(0).periodDelta, expected[t]) << "tick " << t << " linear " << linear;
        }
        // The arpeggio lives only in periodDelta. The channel's own period must still be the base
        // note, or each tick would bend from an already shifted pitch.
        EXPECT_EQ(s.ch(0).period, linear ? PeriodC4 : 1712);
    }
}

// A slide moves 4 x 255 = 1020 units per tick and skips tick 0 of the row. Going up, 1600 gives
// 580, then -440, which is held at 56. Going down, the period just keeps growing.
TEST(Portamento, UpStopsAt56AndDownHasNoLimit) {
    TestSong s(2, {4});
    s.note(0, 0, 0, B7, PortaUp, 0xFF);
    s.note(0, 0, 1, B7, PortaDown, 0xFF);
    s.effect(0, 1, 1, PortaDown, 0);  // reuses 0xFF
    const int32_t up[6] = {PeriodB7, 580, 56, 56, 56, 56};
    for (int t = 0; t < 6; ++t) {
        ASSERT_TRUE(s.ticks(1));
        EXPECT_EQ(s.ch(0).period, up[t]) << "tick " << t;
        EXPECT_EQ(s.ch(1).period, PeriodB7 + 1020 * t) << "tick " << t;
    }
    // Row 1 slides on its last five ticks only, so both rows together make ten steps of 1020.
    ASSERT_TRUE(s.ticks(6));
    EXPECT_EQ(s.ch(1).period, PeriodB7 + 1020 * 10);
}

TEST(Portamento, HugePeriodsStayInRange) {
    TestSong s(2, {4});
    s.note(0, 0, 0, C4, PortaDown, 0xFF);
    s.note(0, 0, 1, C4, Extended, 0x1F);  // fine portamento up, no lower limit
    ASSERT_TRUE(s.ticks(1));
    s.ch(0).period = (1 << 30) - 10;
    s.ch(1).period = -(1 << 30) + 10;
    // A fine slide acts on a row's first tick alone, and row 0's has already run by the time the
    // period is overwritten. The command is therefore repeated on row 1.
    s.effect(0, 1, 1, Extended, 0x1F);
    // These six ticks are the last five of row 0 and the first of row 1. Channel 0 is 10 units
    // from 2^30 and steps by 1020; channel 1 is 10 units from -2^30 and steps once by 15 x 4 = 60.
    // Both must stop at the limit.
    ASSERT_TRUE(s.ticks(6));
    EXPECT_EQ(s.ch(0).period, 1 << 30);
    EXPECT_EQ(s.ch(1).period, -(1 << 30));
}

// C4 to C5 is 768 units, which takes 12 steps of 64. Rows 1 and 2 give five steps each because
// tick 0 does not slide, and the last two fall on ticks 1 and 2 of row 3.
TEST(TonePortamento, SlidesWithoutRestartAndZeroReusesSpeed) {
    TestSong s(1, {8});
    s.note(0, 0, 0, C4);
    s.note(0, 1, 0, C5, TonePorta, 0x10);  // 4 x 16 = 64 units per tick
    s.effect(0, 2, 0, TonePorta, 0);
    s.effect(0, 3, 0, TonePorta, 0);
    ASSERT_TRUE(s.ticks(6));
    Voice* playing = s.ch(0).voice;
    // Marker values: a restart would overwrite the position, and a volume of 20 makes the reset to
    // 64 visible.
    playing->position = 123;
    s.ch(0).volume = 20;

    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).period, PeriodC4);
    EXPECT_EQ(s.ch(0).portaTarget, PeriodC5);
    EXPECT_EQ(s.ch(0).voice, playing) << "no restart";
    EXPECT_EQ(playing->position, 123u);
    EXPECT_EQ(s.ch(0).volume, 64) << "instrument number resets the volume";
    for (int t = 1; t < 6; ++t) {
        ASSERT_TRUE(s.ticks(1));
        EXPECT_EQ(s.ch(0).period, PeriodC4 - 64 * t);
    }
    ASSERT_TRUE(s.ticks(6));  // row 2: 300
    EXPECT_EQ(s.ch(0).period, PeriodC4 - 64 * 10);
    ASSERT_TRUE(s.ticks(2));  // row 3: reaches the target and holds it
    EXPECT_EQ(s.ch(0).period, PeriodC5 + 64);
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).period, PeriodC5);
    ASSERT_TRUE(s.ticks(3));
    EXPECT_EQ(s.ch(0).period, PeriodC5);
    EXPECT_EQ(s.ch(0).voice, playing);
}

// The low nibble of 0xF2 is stored as 2 x 16 = 32. The note is 768 units away, yet the period
// equals the target by the row's second tick, so this column command jumps where the effect
// slides.
TEST(TonePortamento, VolumeColumnSetsThePeriodAtOnceWithoutRestart) {
    TestSong s(1, {4});
    s.note(0, 0, 0, C4);
    s.cell(0, 1, 0) = PatternCell{C5, 0, 0xF2, 0, 0};
    ASSERT_TRUE(s.ticks(6));
    Voice* playing = s.ch(0).voice;
    ASSERT_TRUE(s.ticks(2));
    EXPECT_EQ(s.ch(0).period, PeriodC5);
    EXPECT_EQ(s.ch(0).voice, playing);
    EXPECT_EQ(s.ch(0).tonePortaSpeed, 32);
}

// Each tick bends by the current phase and then advances it by the speed, so tick t uses phase 4t
// and leaves 4(t + 1). The bend is wave x depth >> 6: at phase 4, 49 x 8 >> 6 = 6.
TEST(Vibrato, FirstTickAdvancesThePhaseAndBends) {
    TestSong s(1, {4});
    s.note(0, 0, 0, C4, Vibrato, 0x48);  // speed 4, depth 8
    s.effect(0, 1, 0, Vibrato, 0);
    // Phase q gives 127 sin(2 pi q / 64): q 4 -> 49, 8 -> 90, 12 -> 117, 24 -> 90.
    const int32_t expected[6] = {0, 49 * 8 >> 6, 90 * 8 >> 6, 117 * 8 >> 6, 127 * 8 >> 6,
                                 117 * 8 >> 6};
    for (int t = 0; t < 6; ++t) {
        ASSERT_TRUE(s.ticks(1));
        EXPECT_EQ(s.ch(0).periodDelta, expected[t]) << "tick " << t;
        EXPECT_EQ(s.ch(0).vibratoPos, 4 * (t + 1));
    }
    // Parameter 0 keeps speed 4 and depth 8, and the phase carries on over the row border: this
    // tick uses phase 24 and leaves 28.
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).periodDelta, 90 * 8 >> 6) << "first tick of the next row";
    EXPECT_EQ(s.ch(0).vibratoPos, 28);
}

TEST(Vibrato, VolumeColumnDepthOnlySetsOnTheFirstTick) {
    TestSong s(1, {4});
    PatternCell& c = s.note(0, 0, 0, C4);
    c.volumeColumn = 0xB8;
    // The column command carries a depth only, so the speed has to be in the channel beforehand.
    s.ch(0).vibratoSpeed = 4;
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).vibratoDepth, 8);
    EXPECT_EQ(s.ch(0).periodDelta, 0);
    EXPECT_EQ(s.ch(0).vibratoPos, 0);
    // Tick 1 still reads phase 0 and bends by nothing. Tick 2 reads phase 4 and gives the first
    // visible bend, 6.
    ASSERT_TRUE(s.ticks(2));
    EXPECT_EQ(s.ch(0).periodDelta, 49 * 8 >> 6);
}

// Vibrato scales by wave x depth >> 6 and tremolo by >> 5. The shift rounds toward minus infinity,
// so the square is not symmetric: 127 x 8 gives 15 and 31, while -127 x 8 = -1016 gives -16 and
// -32.
TEST(Waveforms, RampAndSquareRoundDownForVibratoAndTremolo) {
    const struct {
        uint8_t waveform, phase;
        int32_t periodDelta, volumeDelta;  // depth 8
    } cases[] = {
        {1, 0, 0, 0},     {1, 16, -8, -16},  {1, 32, 15, 31},   // ramp: -4q, then 255 - 4q
        {2, 5, 15, 31},   {3, 40, -16, -32},                     // square: 127, -127
        {0, 16, 15, 31},  {0, 48, -16, -32}, {0, 0, 0, 0},       // sine
    };
    for (const auto& c : cases) {
        Channel ch{};
        // The low nibble selects the vibrato waveform and the high nibble the tremolo waveform, so
        // one byte gives both the same shape.
        ch.waveControl = uint8_t(c.waveform | c.waveform << 4);
        ch.vibratoPos = ch.tremoloPos = c.phase;
        ch.vibratoDepth = ch.tremoloDepth = 8;
        ch.vibratoSpeed = ch.tremoloSpeed = 60;
        vibratoStep(ch);
        tremoloStep(ch);
        EXPECT_EQ(ch.periodDelta, c.periodDelta) << int(c.waveform) << " " << int(c.phase);
        EXPECT_EQ(ch.volumeDelta, c.volumeDelta) << int(c.waveform) << " " << int(c.phase);
        // The phase has 64 steps and wraps: 16 + 60 = 76 becomes 12.
        EXPECT_EQ(ch.vibratoPos, (c.phase + 60) % 64);
        EXPECT_EQ(ch.updateFlags, FreqChanged | VolumeChanged);
    }
}

TEST(Tremolo, OffsetStaysInTheVolumeWhenTremoloStops) {
    TestSong s(1, {4});
    s.note(0, 0, 0, C4, Tremolo, 0x48);
    s.ch(0).waveControl = 0x20;  // square tremolo: +127 -> +31 at depth 8
    // At speed 4 the six ticks read phases 0 to 20, all in the square's positive half, so the
    // offset is 31 each time. The voice gets 64 + 31 = 95 held to 64, while the channel volume is
    // not touched.
    ASSERT_TRUE(s.ticks(6));
    EXPECT_EQ(s.ch(0).volumeDelta, 31);
    EXPECT_EQ(s.ch(0).voice->finalVolume, 128) << "held to 64";
    s.ch(0).volume = 20;
    // Row 1 has no tremolo. Its first tick adds the offset left behind to the volume, 20 + 31 =
    // 51.
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).volume, 51);
}

// Both slides take 15 per tick and stop at 0. The effect waits for tick 1, but the column already
// acts on tick 0, so it runs one step ahead.
TEST(VolumeSlide, EffectOnLaterTicksVolumeColumnOnEveryTick) {
    TestSong s(2, {4});
    s.note(0, 0, 0, C4, VolSlide, 0x0F);
    s.note(0, 0, 1, C4).volumeColumn = 0x6F;
    const int32_t effect[6] = {64, 49, 34, 19, 4, 0}, column[6] = {49, 34, 19, 4, 0, 0};
    for (int t = 0; t < 6; ++t) {
        ASSERT_TRUE(s.ticks(1));
        EXPECT_EQ(s.ch(0).volume, effect[t]) << "tick " << t;
        EXPECT_EQ(s.ch(1).volume, column[t]) << "tick " << t;
    }
}

// Sliding columns act on all three ticks: 0x63 gives 64 - 3 x 3 = 55, 0xD2 gives 128 - 6 = 122 and
// 0xE5 gives 128 + 15 = 143. 0x83 subtracts just once, giving 61, and 0x73 is held at 64. 0x55 and
// 0x05 change nothing.
TEST(VolumeColumn, FirstAndLaterTickCommands) {
    const struct {
        uint8_t column;
        int32_t volumeAfterRow, panningAfterRow;  // speed 3, sample volume 64, panning 128
    } cases[] = {
        {0x10, 0, 128},  {0x50, 64, 128}, {0x30, 32, 128}, {0x55, 64, 128},
        {0x83, 61, 128}, {0x73, 64, 128}, {0x63, 55, 128}, {0xC4, 64, 64},
        {0xD2, 64, 122}, {0xE5, 64, 143}, {0x05, 64, 128},
    };
    for (const auto& c : cases) {
        TestSong s(1, {4}, 3);
        s.note(0, 0, 0, C4).volumeColumn = c.column;
        ASSERT_TRUE(s.ticks(3));
        EXPECT_EQ(s.ch(0).volume, c.volumeAfterRow) << std::hex << int(c.column);
        EXPECT_EQ(s.ch(0).panning, c.panningAfterRow) << std::hex << int(c.column);
    }
}

TEST(VolumeColumn, PanningSlidesLeave0To255ButStayWithin2To24) {
    TestSong s(1, {4}, 3);
    s.note(0, 0, 0, C4).volumeColumn = 0xEF;
    s.instrument.samples[0]->panning = 250;
    ASSERT_TRUE(s.ticks(3));
    // Three ticks of 15 take 250 to 295. The channel keeps that value, and only the panning handed
    // to the voice is held to 255.
    EXPECT_EQ(s.ch(0).panning, 295);
    EXPECT_EQ(s.ch(0).voice->finalPan, 255);

    // A month of slides: held at +-2^24 instead of overflowing.
    for (const auto& [column, start, end] : {std::tuple{0xEF, (1 << 24) - 20, 1 << 24},
                                             std::tuple{0xDF, -(1 << 24) + 20, -(1 << 24)}}) {
        TestSong t(1, {4}, 3);
        t.note(0, 0, 0, C4);
        t.cell(0, 1, 0).volumeColumn = uint8_t(column);
        ASSERT_TRUE(t.ticks(3));
        // Set after row 0, because the note there loads the sample's panning. Row 1 has no note,
        // so the slide begins from this value, and its 45 units would go 25 past the limit.
        t.ch(0).panning = start;
        ASSERT_TRUE(t.ticks(3));
        EXPECT_EQ(t.ch(0).panning, end) << std::hex << column;
        EXPECT_EQ(t.ch(0).voice->finalPan, column == 0xEF ? 255 : 0);
    }
}

// At speed 1 each tick is one row. The parameter counts 256 frames, so 0x03 is 768 and 0x02 is
// 512. A start uses up startOffset and sets it to 0, while the effect's own memory lasts, which is
// why row 4 can reuse it.
TEST(SampleOffset, StartsTheNoteAtTheOffsetAndIsRemembered) {
    TestSong s(1, {8}, 1);
    s.note(0, 0, 0, C4);
    s.note(0, 1, 0, C4, SampleOffset, 0x03);
    s.effect(0, 2, 0, SampleOffset, 0x02);  // no note: kept for the next trigger
    s.note(0, 3, 0, C4);
    s.note(0, 4, 0, C4, SampleOffset, 0);  // reuses 0x02
    ASSERT_TRUE(s.ticks(2));
    EXPECT_EQ(s.ch(0).voice->position, 768u);
    EXPECT_EQ(s.ch(0).voice->startOffset, 0);
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).voice->startOffset, 512);
    EXPECT_EQ(s.ch(0).voice->position, 768u);
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).voice->position, 512u);
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).voice->position, 512u);
}

// The channel alternates between a sounding and a silent voice. An offset past the end still
// switches over and fades the old voice, but leaves the new one without a sample. The next note
// can then start there with no further switch.
TEST(SampleOffset, BeyondTheEndStartsNothingAndFadesTheSoundingNoteOut) {
    TestSong s(1, {4}, 1);
    s.note(0, 0, 0, C4);
    s.note(0, 1, 0, C4, SampleOffset, 0x04);  // 1024 >= 1000 frames
    s.note(0, 2, 0, C4, SampleOffset, 0x03);
    ASSERT_TRUE(s.ticks(1));
    Voice* playing = s.ch(0).voice;
    playing->position = 300;
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).sampleOffsetMem, 1024);
    EXPECT_EQ(playing->sample, s.sample) << "plays on while it fades out";
    EXPECT_EQ(playing->position, 300u);
    EXPECT_EQ(playing->gainLeft + playing->gainRight, 0);
    Voice* silent = s.ch(0).voice;
    EXPECT_NE(silent, playing);
    EXPECT_EQ(silent->sample, nullptr) << "the note does not start";
    EXPECT_EQ(silent->startOffset, 0);
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).voice, silent) << "the next note starts on the silent voice";
    EXPECT_EQ(silent->sample, s.sample);
    EXPECT_EQ(silent->position, 768u);
    EXPECT_EQ(silent->finalVolume, 128);
}

// The high nibble selects the volume change and the low nibble the interval in ticks. Mode 8
// leaves 64 alone in row 0; mode 1 subtracts 1 in row 1. The interval follows the tick within the
// row, so restarts come at 3 and at 6 + 3 = 9.
TEST(MultiRetrig, RestartsEveryIntervalWithTheVolumeTable) {
    TestSong s(1, {4});
    s.note(0, 0, 0, C4, MultiRetrig, 0x83);
    s.effect(0, 1, 0, MultiRetrig, 0x13);
    Voice* last = s.ch(0).voice;
    std::vector<int> restartTicks;
    for (int t = 0; t < 12; ++t) {
        ASSERT_TRUE(s.ticks(1));
        if (s.ch(0).voice != last) restartTicks.push_back(t);
        last = s.ch(0).voice;
        if (t < 6) {
            EXPECT_EQ(s.ch(0).volume, 64) << "tick " << t;
        }
    }
    // The first note starts on the silent voice, so it switches nothing; row 1 has no note.
    EXPECT_EQ(restartTicks, (std::vector<int>{3, 9}));
    EXPECT_EQ(s.ch(0).volume, 63);
}

// Modes 1 to 5 subtract 1, 2, 4, 8 and 16, and modes 9 to 13 add them. Modes 6, 7, 14 and 15 scale
// by 2/3, 1/2, 3/2 and 2; modes 0 and 8 leave the volume as it is.
TEST(MultiRetrig, VolumeTable) {
    const int32_t fromTwenty[16] = {20, 19, 18, 16, 12, 4, 13, 10, 20, 21, 22, 24, 28, 36, 30, 40};
    for (uint8_t mode = 0; mode < 16; ++mode) {
        EXPECT_EQ(retrigVolume(mode, 20), fromTwenty[mode]) << int(mode);
    }
    EXPECT_EQ(retrigVolume(6, -5), -3);  // 2v/3 truncates toward zero
    EXPECT_EQ(retrigVolume(7, -5), -3);  // v/2 rounds down
}

// A delay of 3 starts the note on tick 3. Delay 0 never starts it, and neither does 7, since a row
// of speed 6 has only ticks 0 to 5. Until the start, the old voice, period and final volume must
// stay.
TEST(NoteDelay, StartsOnTickYOrNever) {
    const struct {
        uint8_t param;
        int startTick;  // -1: never
    } cases[] = {{0xD3, 3}, {0xD0, -1}, {0xD7, -1}};
    for (const auto& c : cases) {
        TestSong s(1, {4});
        s.note(0, 0, 0, C4);
        s.note(0, 1, 0, C5, Extended, c.param);
        ASSERT_TRUE(s.ticks(6));
        Voice* playing = s.ch(0).voice;
        const int32_t finalVolume = playing->finalVolume;
        s.ch(0).volume = 30;  // no volume change reaches the voice before the start
        for (int t = 0; t < 6; ++t) {
            ASSERT_TRUE(s.ticks(1));
            const bool started = c.startTick >= 0 && t >= c.startTick;
            EXPECT_EQ(s.ch(0).voice != playing, started) << std::hex << int(c.param) << " " << t;
            EXPECT_EQ(s.ch(0).period, started ? PeriodC5 : PeriodC4)
                << std::hex << int(c.param) << " " << t;
            if (!started) {
                EXPECT_EQ(s.ch(0).voice->finalVolume, finalVolume);
            }
        }
        if (c.startTick >= 0) {
            // Volume 30 would give a final volume of 60, so 128 shows that the delayed start
            // reloaded the sample's 64.
            EXPECT_EQ(s.ch(0).voice->finalVolume, 128);
        }
    }
}

TEST(NoteDelay, DelayedStartTakesTheSampleVolumeThenTheColumnAndKeepsPanning) {
    TestSong s(1, {4});
    s.note(0, 0, 0, C4, 8, 50);
    s.note(0, 1, 0, C5, Extended, 0xD2).volumeColumn = 0x20;
    // Six ticks finish row 0 and the seventh is tick 0 of the delayed row, where nothing of the
    // new note may show yet.
    ASSERT_TRUE(s.ticks(7));
    // Tick 0 undoes the instrument reset and the column: volume 64, panning 50, old period.
    EXPECT_EQ(s.ch(0).volume, 64);
    EXPECT_EQ(s.ch(0).panning, 50);
    EXPECT_EQ(s.ch(0).period, PeriodC4);
    ASSERT_TRUE(s.ticks(2));
    EXPECT_EQ(s.ch(0).volume, 16) << "sample volume 64, then the column's 0x20";
    EXPECT_EQ(s.ch(0).panning, 50) << "not taken from the sample";
    EXPECT_EQ(s.ch(0).period, PeriodC5);
    EXPECT_EQ(s.ch(0).voice->finalVolume, 32);  // 16 / 64 x 127.5, rounded
    EXPECT_EQ(s.ch(0).voice->finalPan, 50);
}

TEST(NoteCut, EC2SilencesFromTick2AndEC0DoesNothing) {
    TestSong s(2, {4});
    s.note(0, 0, 0, C4, Extended, 0xC2);
    s.note(0, 0, 1, C4, Extended, 0xC0);
    const int32_t cut[6] = {128, 128, 0, 0, 0, 0};
    for (int t = 0; t < 6; ++t) {
        ASSERT_TRUE(s.ticks(1));
        EXPECT_EQ(s.ch(0).voice->finalVolume, cut[t]) << "tick " << t;
        EXPECT_EQ(s.ch(1).voice->finalVolume, 128) << "tick " << t;
    }
}

// The nibbles count one less than the ticks: 2 + 1 = 3 on and 1 + 1 = 2 off, a cycle of five. The
// count is not reset at the row border, so tick 10 opens the third cycle. Only the voice is muted;
// the channel volume stays.
TEST(Tremor, T21SoundsThreeTicksAndRestsTwoAcrossRows) {
    TestSong s(1, {4});
    s.note(0, 0, 0, C4, Tremor, 0x21);
    s.effect(0, 1, 0, Tremor, 0);
    const bool sounds[12] = {1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1};
    for (int t = 0; t < 12; ++t) {
        ASSERT_TRUE(s.ticks(1));
        EXPECT_EQ(s.ch(0).voice->finalVolume, sounds[t] ? 128 : 0) << "tick " << t;
        EXPECT_EQ(s.ch(0).volume, 64);
    }
}

// Channel 1's parameter 0 picks up the 0x01 given by channel 0. Both then slide on every tick
// after the first, so the volume falls by 2 per tick, reaching 54.
TEST(GlobalVolumeSlide, SharedMemoryAppliedByEachChannel) {
    TestSong s(2, {4});
    s.effect(0, 0, 0, GlobalVolSlide, 0x01);
    s.effect(0, 0, 1, GlobalVolSlide, 0x00);
    for (int t = 0; t < 6; ++t) {
        ASSERT_TRUE(s.ticks(1));
        EXPECT_EQ(song.globalVolume, 64 - 2 * t) << "tick " << t;
    }
    s.effect(0, 1, 0, GlobalVolSlide, 0xF0);
    // Tick 0 does not slide; tick 1 adds 15, and 54 + 15 = 69 is held at 64.
    ASSERT_TRUE(s.ticks(2));
    EXPECT_EQ(song.globalVolume, 64);
}

// Slopes are 16.16 fixed point cut to whole units, and the point is the end of the current
// segment. At 15 the slope is 32 x 65536 / 10 = 209715, and five steps make 1048575, just under 16
// x 65536, so the output is 15.
TEST(EnvelopePosition, LMovesTheVolumeEnvelope) {
    const struct {
        uint8_t param;
        int32_t out, tick, point, slope;
        uint8_t done;
    } cases[] = {
        {5, 32, 5, 1, -419430, 0},  // (0,64)-(10,0): 64 x 65536 - 5 x 419430, rounded down
        {15, 15, 15, 2, 209715, 0},
        {10, 0, 10, 1, -419430, 0},
        {25, 32, 0, 1, -419430, 1},  // beyond the last point: done, its y
    };
    for (const auto& c : cases) {
        TestSong s(1, {4});
        Instrument& ins = s.instrument;
        ins.volType = EnvelopeOn;
        ins.volPoints = 3;
        ins.volEnvelope[0] = {0, 64};
        ins.volEnvelope[1] = {10, 0};
        ins.volEnvelope[2] = {20, 32};
        s.note(0, 0, 0, C4, SetEnvelopePos, c.param);
        ASSERT_TRUE(s.ticks(1));
        const Channel& ch = s.ch(0);
        EXPECT_EQ(ch.volEnvOut, c.out) << int(c.param);
        EXPECT_EQ(ch.volEnvDone, c.done) << int(c.param);
        if (!c.done) {
            EXPECT_EQ(ch.volEnvTick, c.tick) << int(c.param);
            EXPECT_EQ(ch.volEnvPoint, c.point) << int(c.param);
            EXPECT_EQ(ch.volEnvSlope, c.slope) << int(c.param);
        }
    }
}

// The count of 200 is held to the stored table, so position 250 lies beyond the last stored point
// and the envelope ends with that point's y.
TEST(EnvelopePosition, PointCountBeyondTheTableStaysInside) {
    TestSong s(1, {4});
    s.instrument.volType = EnvelopeOn;
    s.instrument.volPoints = 200;
    for (int i = 0; i < EnvelopePoints; ++i) s.instrument.volEnvelope[i] = {uint16_t(i * 10), 40};
    s.note(0, 0, 0, C4, SetEnvelopePos, 250);
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).volEnvDone, 1);
    EXPECT_EQ(s.ch(0).volEnvOut, 40);
}

TEST(FirstTickEffects, SetValuesAndMemories) {
    // Effect, parameter, a second row's parameter (0 repeats a memory) and the field's value.
    const struct {
        const char* name;
        uint8_t effect, param, again;
        int32_t volume, panning, period;
    } cases[] = {
        {"C set volume", SetVolume, 40, 40, 40, 128, PeriodC4},
        {"8 set panning", 8, 200, 10, 64, 10, PeriodC4},
        {"E8 panning", Extended, 0x83, 0x8F, 64, 240, PeriodC4},
        {"EA fine up", Extended, 0xA3, 0xA0, 30 + 3, 128, PeriodC4},
        {"EB fine down", Extended, 0xB2, 0xB0, 30 - 2, 128, PeriodC4},
        {"E1 fine porta up", Extended, 0x12, 0x10, 64, 128, PeriodC4 - 16},
        {"E2 fine porta down", Extended, 0x23, 0x20, 64, 128, PeriodC4 + 24},
        {"X1 extra fine up", 33, 0x15, 0x10, 64, 128, PeriodC4 - 10},
        {"X2 extra fine down", 33, 0x23, 0x20, 64, 128, PeriodC4 + 6},
        {"X3 nothing", 33, 0x35, 0x35, 64, 128, PeriodC4},
        {"P slide right", 25, 0x20, 0x00, 64, 128 + 2 * 2 * 5, PeriodC4},
        {"unused 18", 18, 0x44, 0x44, 64, 128, PeriodC4},
    };
    for (const auto& c : cases) {
        TestSong s(1, {4}, 6);
        s.note(0, 0, 0, C4, c.effect, c.param);
        s.effect(0, 1, 0, c.effect, c.again);
        ASSERT_TRUE(s.ticks(6));
        // Row 0 has already used the fine slide once, near the upper limit of 64. Starting again
        // from 30 shows the step taken by row 1 from memory alone.
        if (c.effect == Extended && (c.param >> 4) >= 0xA) s.ch(0).volume = 30;
        ASSERT_TRUE(s.ticks(6));
        EXPECT_EQ(s.ch(0).volume, c.volume) << c.name;
        EXPECT_EQ(s.ch(0).panning, c.panning) << c.name;
        EXPECT_EQ(s.ch(0).period, c.period) << c.name;
    }
}

// Seven ticks cover a whole row and the first tick of the next, so a change on the first tick, on
// later ticks or to the row order would show against the plain song.
TEST(UnusedEffects, ChangeNothing) {
    // I, J, M, N, O, Q, S, U, V, W, numbers above X, E0, E3 and EF.
    const struct {
        uint8_t effect, param;
    } cases[] = {{18, 0xFF}, {19, 0x37}, {22, 0xFF}, {23, 0xFF}, {24, 0xFF},
                 {26, 0xFF}, {28, 0xFF}, {30, 0xFF}, {31, 0xFF}, {32, 0xFF},
                 {34, 0xFF}, {255, 0xFF}, {Extended, 0x0F}, {Extended, 0x3F}, {Extended, 0xFF}};
    TestSong plain(1, {4});
    plain.note(0, 0, 0, C4).volumeColumn = 0x30;
    ASSERT_TRUE(plain.ticks(7));
    for (const auto& c : cases) {
        TestSong s(1, {4});
        s.note(0, 0, 0, C4, c.effect, c.param).volumeColumn = 0x30;
        ASSERT_TRUE(s.ticks(7));
        Channel a = plain.ch(0), b = s.ch(0);
        // Each song has its own voice pointers, so they are cleared in the copies before the byte
        // compare. The voices are compared field by field below.
        a.voice = b.voice = nullptr;
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << int(c.effect) << " " << int(c.param);
        const Voice &va = *plain.ch(0).voice, &vb = *s.ch(0).voice;
        EXPECT_EQ(va.finalVolume, vb.finalVolume);
        EXPECT_EQ(va.finalPan, vb.finalPan);
        EXPECT_EQ(va.increment, vb.increment);
        EXPECT_EQ(va.incrementFrac, vb.incrementFrac);
        EXPECT_EQ(song.speed, 6);
        EXPECT_EQ(song.globalVolume, 64);
        EXPECT_EQ(song.row, 1);
    }
}

// E4 writes the low nibble of waveControl and E7 the high one, each keeping the other: 0x06, then
// 0x36. Global volume 80 is held to 64.
TEST(FirstTickEffects, WaveformsFinetuneAndGlobalVolume) {
    TestSong s(2, {4}, 1);
    s.note(0, 0, 0, C4, Extended, 0x46);
    s.effect(0, 1, 0, Extended, 0x73);
    s.note(0, 2, 0, C4, Extended, 0x5F);
    s.effect(0, 3, 0, 16, 80);
    s.effect(0, 0, 1, 16, 20);
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).waveControl, 0x06);
    EXPECT_EQ(song.globalVolume, 20);
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).waveControl, 0x36);
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.sample->finetune, 15);
    EXPECT_EQ(s.ch(0).period, PeriodC4) << "the note of this row already has its period";
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(song.globalVolume, 64);
}

TEST(FirstTickEffects, FinetuneLeavesTheEmptySampleAlone) {
    TestSong s(1, {4}, 1);
    // The keymap counts from 0 and cell notes from 1, hence C4 - 1. The note then plays
    // emptySample, a shared object: a finetune written there would reach other notes that have no
    // sample.
    s.instrument.keymap[C4 - 1] = 3;  // no sample in slot 3
    s.note(0, 0, 0, C4, Extended, 0x57);
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).voice->sample, &emptySample);
    EXPECT_EQ(emptySample.finetune, 0);
}

// Tick 0 is the ordinary note start on the silent voice and switches nothing. Retriggers follow at
// 2 and 4, and each one changes the channel's voice.
TEST(Retrigger, E9RestartsEveryYTicks) {
    TestSong s(1, {4});
    s.note(0, 0, 0, C4, Extended, 0x92);
    std::vector<int> restartTicks;
    Voice* last = s.ch(0).voice;
    for (int t = 0; t < 6; ++t) {
        ASSERT_TRUE(s.ticks(1));
        if (s.ch(0).voice != last) restartTicks.push_back(t);
        last = s.ch(0).voice;
    }
    EXPECT_EQ(restartTicks, (std::vector<int>{2, 4}));
}

// Five sliding ticks of 15 make 75. 200 + 75 = 275 is held at 255 in the channel itself, unlike
// the volume-column slides, which may leave that range.
TEST(PanningSlide, HeldTo0Through255) {
    TestSong s(2, {4});
    s.note(0, 0, 0, C4, 25, 0xF0);
    s.note(0, 0, 1, C4, 25, 0x0F);
    s.sample->panning = 200;
    ASSERT_TRUE(s.ticks(6));
    EXPECT_EQ(s.ch(0).panning, 255);
    EXPECT_EQ(s.ch(1).panning, 200 - 75);
}

// Each nibble is judged alone, the low one for vibrato and the high one for tremolo. 0x33 sets
// bits 0 and 1 only, so both phases restart; 0xC1 keeps tremolo and 0x14 keeps vibrato.
TEST(InstrumentReset, PhasesKeptOnlyByWaveformsWithBit2Or3) {
    const struct {
        uint8_t waveControl;
        bool keepsVibrato, keepsTremolo;
    } cases[] = {{0x00, false, false}, {0x44, true, true}, {0x84, true, true},
                 {0x4F, true, true},   {0x33, false, false}, {0xC1, false, true},
                 {0x14, true, false}};
    for (const auto& c : cases) {
        TestSong s(1, {4}, 1);
        s.note(0, 0, 0, C4);
        s.ch(0).waveControl = c.waveControl;
        s.ch(0).vibratoPos = 20;
        s.ch(0).tremoloPos = 30;
        ASSERT_TRUE(s.ticks(1));
        EXPECT_EQ(s.ch(0).vibratoPos, c.keepsVibrato ? 20 : 0) << std::hex << int(c.waveControl);
        EXPECT_EQ(s.ch(0).tremoloPos, c.keepsTremolo ? 30 : 0) << std::hex << int(c.waveControl);
    }
}

}  // namespace
}  // namespace player
