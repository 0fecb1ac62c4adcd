// The row sequencer: row timing, order progression, song end, jumps, breaks and loops, the row
// step's latching and resets, and songs whose data is odd.
#include <gtest/gtest.h>

#include <utility>

#include "sequencer_fixture.h"

namespace player {
namespace {

using Position = std::pair<int, int>;  // order position, row

// The order position and row played by each of the next n ticks.
std::vector<Position> positions(TestSong& s, int n) {
    // The position is read after each tick, so it names the row that tick has just played. When
    // the song ends, the list comes back shorter than n.
    std::vector<Position> played;
    for (int i = 0; i < n; ++i) {
        if (!s.ticks(1)) break;
        played.emplace_back(song.orderIndex, song.row);
    }
    return played;
}

// Gives the braced lists a type, which EXPECT_EQ can't deduce for itself.
std::vector<Position> rowsOf(std::initializer_list<Position> list) { return list; }

TEST(RowTiming, SpeedSixRowLastsSixTicksAndPatternDelayMore) {
    // A delay of d plays the row 1 + d times over, so it lasts 6 * (1 + d) ticks.
    const struct {
        uint8_t delay;
        int ticks;
    } cases[] = {{0, 6}, {1, 12}, {2, 18}};
    for (const auto& c : cases) {
        TestSong s(2, {4});
        if (c.delay) s.effect(0, 0, 0, Extended, uint8_t(0xE0 | c.delay));
        // Without a delay, the row's ticks run from 0 to 5 and the cut isn't reached. With one,
        // the tick number goes on past 5, and tick 11 sets the volume to 0.
        s.note(0, 0, 1, C4, Extended, 0xCB);  // note cut on tick 11
        int ticks = 0;
        while (s.ticks(1) && song.row == 0 && ticks < 100) ++ticks;
        EXPECT_EQ(ticks, c.ticks) << int(c.delay);
        // The loop stopped on the first tick of row 1, which it has run but not counted.
        EXPECT_EQ(song.row, 1);
        EXPECT_EQ(s.ch(1).volume, c.delay ? 0 : 64) << "later ticks run up to tick 11";
    }
}

TEST(RowTiming, PatternDelayRunsLaterEffectsOnTicks1To11) {
    TestSong s(2, {4});
    s.effect(0, 0, 0, Extended, 0xE1);
    s.note(0, 0, 1, C4, 0xA, 0x01);
    ASSERT_TRUE(s.ticks(12));
    // The slide takes 1 on each tick but the first. Had the numbering begun again at 6, there
    // would be 10 steps, not 11.
    EXPECT_EQ(s.ch(1).volume, 64 - 11);
    // The twelfth tick closes the row at once: the counter is back at 0 before the next row is
    // read.
    EXPECT_EQ(song.tick, 0);
    EXPECT_EQ(song.patternDelayTicks, 0);
}

TEST(RowTiming, SpeedZeroMakesEveryTickARow) {
    TestSong s(1, {8});
    s.effect(0, 0, 0, SetSpeed, 0x00);
    EXPECT_EQ(positions(s, 4), rowsOf({{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(song.speed, 0);
}

TEST(RowTiming, TempoChangesFramesPerTick) {
    TestSong s(1, {4});
    // A parameter of 0x20 or more sets the BPM, here 33, and a smaller one sets the speed.
    s.effect(0, 0, 0, SetSpeed, 0x21);
    s.effect(0, 1, 0, SetSpeed, 0x03);
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(song.framesPerTick, 120000 / 33);
    // Five ticks finish row 0 at speed 6, and the sixth is the first of row 1, which sets the
    // speed to 3.
    ASSERT_TRUE(s.ticks(6));
    EXPECT_EQ(song.speed, 3);
}

TEST(SongEnd, LoopsAtTheRestartPositionUnlessPlayedOnce) {
    const struct {
        uint8_t noLoop;
        uint16_t restart;
        std::vector<Position> after;  // positions of the ticks after the last row
    } cases[] = {{0, 0, {{0, 0}, {0, 0}}}, {0, 1, {{1, 0}, {1, 0}}}, {0, 2, {{0, 0}, {0, 0}}},
                 {1, 0, {}}};
    for (const auto& c : cases) {
        TestSong s(1, {2, 2}, 2);
        playerState.noLoop = c.noLoop;
        song.restartPosition = c.restart;
        // The last row plays all its ticks before the song ends.
        EXPECT_EQ(positions(s, 8),
                  rowsOf({{0, 0}, {0, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 0}, {1, 1}, {1, 1}}));
        EXPECT_EQ(positions(s, 2), c.after) << int(c.noLoop) << " " << c.restart;
    }
}

TEST(SongEnd, SinglePatternStartsAgainAfterItsLastRow) {
    TestSong s(1, {64}, 1);
    ASSERT_TRUE(s.ticks(64));
    EXPECT_EQ(song.row, 63);
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(song.row, 0);
    // Set in the middle of the second pass, after row 0. The flag is looked at when the song
    // reaches its end, so it still stops this pass after the remaining 63 rows.
    playerState.noLoop = 1;
    ASSERT_TRUE(s.ticks(63));
    EXPECT_FALSE(s.ticks(1));
}

TEST(JumpAndBreak, OrderOfTheTwoInOneRow) {
    {
        TestSong s(2, {4, 8, 8}, 1);
        // Channels are handled from left to right, and a jump sets the target row to 0. A break
        // therefore keeps its row only when it comes after the jump.
        s.effect(0, 0, 0, PositionJump, 2);
        s.effect(0, 0, 1, PatternBreak, 0x05);
        EXPECT_EQ(positions(s, 2), rowsOf({{0, 0}, {2, 5}})) << "B then D: the break row";
    }
    {
        TestSong s(2, {4, 8, 8}, 1);
        s.effect(0, 0, 0, PatternBreak, 0x05);
        s.effect(0, 0, 1, PositionJump, 2);
        EXPECT_EQ(positions(s, 2), rowsOf({{0, 0}, {2, 0}})) << "D then B: row 0";
    }
    {
        TestSong s(1, {4, 16}, 1);
        // The digits are read as 1 * 10 + 2 = 12, not as 18.
        s.effect(0, 0, 0, PatternBreak, 0x12);
        EXPECT_EQ(positions(s, 2), rowsOf({{0, 0}, {1, 12}})) << "D reads decimal digits";
    }
    {
        TestSong s(1, {4, 4}, 1);
        // The song has two orders, so a jump to 7 goes to order 0.
        s.effect(0, 0, 0, PositionJump, 7);
        EXPECT_EQ(positions(s, 2), rowsOf({{0, 0}, {0, 0}})) << "jump beyond the song";
    }
}

TEST(JumpAndBreak, BreakOnTheLastOrderContinuesAtZeroEvenWhenPlayedOnce) {
    TestSong s(1, {2, 2}, 1);
    playerState.noLoop = 1;
    song.restartPosition = 1;
    // A break on the last order wraps to order 0 at the break row, whatever noLoop and the restart
    // position say. Here that is row 1, after which the same break is met again.
    s.effect(1, 0, 0, PatternBreak, 0x01);
    EXPECT_EQ(positions(s, 5), rowsOf({{0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}}));
}

TEST(JumpAndBreak, RowBeyondTheTargetPatternStartsItFromTheTop) {
    TestSong s(1, {4, 8}, 1);
    // 0x99 reads as row 99 in a pattern of 8 rows, so the row falls back to 0.
    s.effect(0, 0, 0, PatternBreak, 0x99);
    s.effect(1, 0, 0, SetVolume, 33);
    EXPECT_EQ(positions(s, 2), rowsOf({{0, 0}, {1, 0}}));
    EXPECT_EQ(s.ch(0).volume, 33) << "row 0 of the target was played";
}

TEST(PatternLoop, E60AndE62PlayFourRowsThreeTimes) {
    TestSong s(1, {8}, 1);
    // E60 marks row 1 as the loop start. E62 goes back twice and then lets the song pass, so the
    // rows played are 1 + 3 * 4 + 3 = 16, with the count back at 0.
    s.effect(0, 1, 0, Extended, 0x60);
    s.effect(0, 4, 0, Extended, 0x62);
    std::vector<int> rows;
    for (const Position& p : positions(s, 16)) rows.push_back(p.second);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(s.ch(0).loopCount, 0);
}

TEST(PatternLoop, LoopRowCarriedIntoAShorterPatternStaysInside) {
    TestSong s(1, {16, 4}, 1);
    // The mark at row 10 is still set when the second pattern loops, but that one has only 4 rows,
    // so the loop goes to row 0.
    s.effect(0, 10, 0, Extended, 0x60);
    s.effect(1, 2, 0, Extended, 0x61);
    const std::vector<Position> played = positions(s, 20);
    ASSERT_EQ(played.size(), 20u);
    // Entries 0 to 15 are the first pattern, so entry 18 is row 2 of the second, where the loop is
    // taken.
    EXPECT_EQ(played[18], Position(1, 2));
    EXPECT_EQ(played[19], Position(1, 0));
}

TEST(RowStep, LatchesNotesAndInstrumentsAndStartsNotes) {
    TestSong s(1, {4}, 1);
    // Cells count notes and instruments from 1 and the channel from 0: C4, 49, is latched as 48.
    // The relative note makes it 50, and the period is 7680 - 64 * 50 = 4480.
    s.sample->relativeNote = 2;
    s.cell(0, 0, 0) = PatternCell{C4, 1, 0, 0, 0};
    s.cell(0, 1, 0) = PatternCell{0, 0, 0, 0, 0};
    s.cell(0, 2, 0) = PatternCell{C5, 0, 0, 0, 0};
    ASSERT_TRUE(s.ticks(1));
    const Channel& ch = s.ch(0);
    EXPECT_EQ(ch.note, C4 - 1);
    EXPECT_EQ(ch.instrument, 0);
    EXPECT_EQ(ch.realNote, 50);
    EXPECT_EQ(ch.period, 7680 - 64 * 50);
    EXPECT_EQ(ch.notePeriod, ch.period);
    EXPECT_EQ(ch.voice->sample, s.sample);
    EXPECT_EQ(ch.volume, 64);
    EXPECT_EQ(ch.panning, 128);
    EXPECT_EQ(ch.fadeout, 65536);
    // Without envelopes, the outputs take the fixed values 64 for volume and 32 for panning.
    EXPECT_EQ(ch.volEnvOut, 64);
    EXPECT_EQ(ch.panEnvOut, 32);
    EXPECT_EQ(ch.voice->finalVolume, 128);
    Voice* first = ch.voice;
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(ch.voice, first) << "an empty cell starts nothing";
    ASSERT_TRUE(s.ticks(1));
    EXPECT_NE(ch.voice, first) << "a note without instrument starts on the other voice";
    EXPECT_EQ(ch.note, C5 - 1);
    EXPECT_EQ(ch.period, 7680 - 64 * 62);
}

TEST(RowStep, RealNoteWrapsModulo256) {
    TestSong s(1, {4}, 1);
    s.sample->relativeNote = -2;
    s.note(0, 0, 0, 1);
    ASSERT_TRUE(s.ticks(1));
    // Note 0 minus 2 is kept in eight bits as 254, and the period comes out negative: 7680 - 16256
    // = -8576.
    EXPECT_EQ(s.ch(0).realNote, 254);
    EXPECT_EQ(s.ch(0).period, 7680 - 64 * 254);
}

TEST(RowStep, KeyOffReleasesAndWithoutEnvelopeSilences) {
    // Each case plays on row 2, after a note on row 0 and a key off on row 1. Only an instrument
    // number without a key off clears the release; a new note alone stays silent.
    const struct {
        const char* name;
        PatternCell cell;
        uint8_t keyOff;
        int32_t volEnvOut;
    } cases[] = {
        {"key off note", {NoteOff, 0, 0, 0, 0}, 1, 0},
        {"note above 97", {120, 0, 0, 0, 0}, 1, 0},
        {"K with a parameter", {0, 0, 0, KeyOff, 0x37}, 1, 0},
        {"key off with instrument", {NoteOff, 1, 0, 0, 0}, 1, 0},
        {"note without instrument keeps the release", {C5, 0, 0, 0, 0}, 1, 0},
        {"instrument clears the release", {0, 1, 0, 0, 0}, 0, 64},
    };
    for (const auto& c : cases) {
        TestSong s(1, {4}, 1);
        s.note(0, 0, 0, C4);
        s.cell(0, 1, 0) = {NoteOff, 0, 0, 0, 0};
        s.cell(0, 2, 0) = c.cell;
        ASSERT_TRUE(s.ticks(3));
        EXPECT_EQ(s.ch(0).keyOff, c.keyOff) << c.name;
        EXPECT_EQ(s.ch(0).volEnvOut, c.volEnvOut) << c.name;
        EXPECT_EQ(s.ch(0).voice->finalVolume, c.volEnvOut ? 128 : 0) << c.name;
    }
}

TEST(RowStep, FadeOut4096SilencesAReleasedNoteIn16Ticks) {
    TestSong s(1, {4});
    s.instrument.fadeout = 4096;
    s.instrument.volType = EnvelopeOn;
    s.instrument.volPoints = 2;
    s.instrument.volEnvelope[0] = {0, 64};
    s.instrument.volEnvelope[1] = {1000, 64};
    s.note(0, 0, 0, C4);
    s.cell(0, 1, 0).note = NoteOff;
    ASSERT_TRUE(s.ticks(6));
    EXPECT_EQ(s.ch(0).voice->finalVolume, 128);
    for (int t = 1; t <= 16; ++t) {
        ASSERT_TRUE(s.ticks(1));
        EXPECT_EQ(s.ch(0).fadeout, 65536 - 4096 * t) << "tick " << t;
        if (t < 16) {
            EXPECT_GT(s.ch(0).voice->finalVolume, 0) << "tick " << t;
        }
    }
    EXPECT_EQ(s.ch(0).voice->finalVolume, 0);
    // One tick past the end shows that the fade-out stops at 0 instead of going on to -4096.
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).fadeout, 0);
}

TEST(RowStep, TonePortaRowKeepsInstrumentAndNote) {
    TestSong s(1, {4}, 1);
    // C5 now maps to the second sample, with volume 10. If the slide's row looked up its own note,
    // the volume would become 10 instead of 64.
    s.instrument.keymap[C5 - 1] = 1;
    Sample other = *s.sample;
    other.volume = 10;
    s.instrument.samples[1] = &other;
    s.note(0, 0, 0, C4);
    s.note(0, 1, 0, C5, TonePorta, 0x01);
    ASSERT_TRUE(s.ticks(2));
    EXPECT_EQ(s.ch(0).note, C4 - 1);
    EXPECT_EQ(s.ch(0).volume, 64) << "reset from the current sample, not C5's";
    EXPECT_EQ(s.ch(0).voice->sample, s.sample);
}

TEST(OddSongs, ZeroRowPatternPlaysOneEmptyRow) {
    TestSong s(2, {0, 2}, 2);
    s.note(1, 0, 0, C4);
    // The pattern without rows counts as one empty row, lasting two ticks at speed 2.
    EXPECT_EQ(positions(s, 4), rowsOf({{0, 0}, {0, 0}, {1, 0}, {1, 0}}));
    EXPECT_EQ(s.ch(0).voice->sample, s.sample);
}

TEST(OddSongs, OnlyZeroRowPatternsStillAdvanceTicks) {
    // No rows and speed 0 together: a tick must still return after one empty row rather than go on
    // searching for a row to play.
    TestSong s(1, {0}, 0);
    playerState.noLoop = 1;
    EXPECT_TRUE(s.ticks(1));
    EXPECT_FALSE(s.ticks(1));
}

TEST(OddSongs, NoInstrumentsPlaysTheEmptySample) {
    TestSong s(1, {4}, 1);
    song.instrumentCount = 0;
    song.instrumentTable = nullptr;
    s.cell(0, 0, 0) = PatternCell{C4, 0, 0x30, Vibrato, 0x44};
    ASSERT_TRUE(s.ticks(2));
    EXPECT_EQ(s.ch(0).voice->sample, &emptySample);
    EXPECT_EQ(s.ch(0).voice->finalVolume, 0);
}

TEST(OddSongs, LatchedInstrumentBeyondTheCountUsesTheEmptyOne) {
    TestSong s(1, {4}, 1);
    // The cell below has no instrument number, so its note uses this latched one, which is far
    // beyond the single instrument of the song.
    s.ch(0).instrument = 200;
    s.cell(0, 0, 0) = PatternCell{C4, 0, 0, SetEnvelopePos, 4};
    ASSERT_TRUE(s.ticks(2));
    EXPECT_EQ(s.ch(0).voice->sample, &emptySample);
    // 0x100 has a low byte of 0, so even instrument 1 is out of range.
    song.instrumentCount = 0x100;  // only the low byte counts
    s.ch(0).instrument = 0;
    s.note(0, 2, 0, C4);
    ASSERT_TRUE(s.ticks(1));
    EXPECT_EQ(s.ch(0).voice->sample, &emptySample);
}

TEST(OddSongs, ExtremeEffectValuesStayBounded) {
    // Effects 0..35 with all sorts of parameters, notes, key offs and an instrument beyond the
    // count: nothing reads outside the song, nothing overflows, every tick returns.
    TestSong s(4, {64, 64, 64, 64}, 31);
    for (int p = 0; p < 4; ++p) {
        for (int r = 0; r < 64; ++r) {
            for (int c = 0; c < 4; ++c) {
                // A different number for each cell. The unequal divisors mix the fields: notes 0
                // to 99 include key offs, and instruments 0 to 2 include one that the song doesn't
                // have.
                const int n = p * 256 + r * 4 + c;
                s.cell(p, r, c) = PatternCell{uint8_t(n % 100), uint8_t(n % 3),
                                              uint8_t(n * 7), uint8_t(n % 36), uint8_t(n * 13)};
            }
        }
    }
    ASSERT_TRUE(s.ticks(100000));
    for (int c = 0; c < 4; ++c) {
        // Slides and volume commands must stop at the limits, so both volumes have to be within 0
        // to 64 at the end.
        EXPECT_GE(s.ch(c).volume, 0);
        EXPECT_LE(s.ch(c).volume, 64);
    }
    EXPECT_GE(song.globalVolume, 0);
    EXPECT_LE(song.globalVolume, 64);
}

}  // namespace
}  // namespace player
