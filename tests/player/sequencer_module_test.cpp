// The sequencer on modules written as a tracker stores them and loaded through LoadModule.
#include <gtest/gtest.h>

#include "player/heap.h"
#include "player/records.h"
#include "player/sequencer.h"
#include "support/xm_writer.h"

namespace player {
namespace {

// Each test loads its own module. Afterwards the heap is destroyed and the song that pointed into
// it cleared, and noLoop is put back because it lives outside the song.
class LoadedSong : public ::testing::Test {
protected:
    void TearDown() override {
        DestroyPlayerHeap();
        song = SongState{};
        playerState.noLoop = 0;
    }
    // Ticks until advanceTick reports the end (at most `limit`).
    static int ticksToEnd(int limit) {
        // The call that reports the end isn't counted, so n is the number of ticks played. A song
        // that doesn't end returns the limit.
        int n = 0;
        while (n < limit && advanceTick()) ++n;
        return n;
    }
};

TEST_F(LoadedSong, PlayedOnceEndsAfterItsLastRow) {
    xmtest::Module m;
    m.tempo = 3;
    m.order = {0, 1, 0};
    m.patterns = {xmtest::Pattern{}, xmtest::Pattern{}};
    m.patterns[1].rows = 10;
    ASSERT_TRUE(xmtest::load(m));
    playerState.noLoop = 1;
    // Order 0, 1, 0 plays 64, 10 and 64 rows of three ticks: 414.
    EXPECT_EQ(ticksToEnd(10000), (64 + 10 + 64) * 3);
}

TEST_F(LoadedSong, ZeroRowPatternAndNoInstrumentsKeepFullTiming) {
    xmtest::Module m;
    m.channels = 2;
    m.order = {0, 1};
    m.patterns = {xmtest::Pattern{}, xmtest::Pattern{}};
    m.patterns[0].rows = 0;
    m.patterns[1].rows = 2;
    // Row 0 has a note with volume and vibrato but no instrument to play it, and the key off is in
    // the second channel.
    m.patterns[1].cells = {{49, 0, 0x40, 4, 0x44}, {97, 0, 0, 0, 0}};
    ASSERT_TRUE(xmtest::load(m));
    ASSERT_EQ(song.patternTable[0].rows, 0);
    playerState.noLoop = 1;
    // The pattern without rows still takes the time of one row, so three rows of six ticks are
    // played.
    EXPECT_EQ(ticksToEnd(100), 3 * 6);
    EXPECT_EQ(song.channelArray[0].voice->sample, &emptySample);
    EXPECT_EQ(song.channelArray[0].voice->finalVolume, 0);
}

TEST_F(LoadedSong, FadeOut2048InTheFileSilencesAReleaseIn16Ticks) {
    xmtest::Module m;
    m.channels = 1;
    m.patterns[0].cells = {{49, 1, 0, 0, 0}, {97, 0, 0, 0, 0}};
    xmtest::Instrument ins;
    ins.fadeout = 2048;
    // With the envelope held at 64, only the fade-out lowers the volume after the key off.
    ins.volume.points = {{0, 64}, {100, 64}};
    ins.volume.type = EnvelopeOn;
    xmtest::SampleData sample;
    sample.frames.assign(2000, 1000);
    ins.samples = {sample};
    m.instruments = {ins};
    ASSERT_TRUE(xmtest::load(m));
    ASSERT_EQ(song.instrumentTable[0].fadeout, 4096);
    // These six ticks are row 0; the next one plays the key off and takes the first 4096 from the
    // fade-out.
    for (int t = 0; t < 6; ++t) ASSERT_TRUE(advanceTick());
    const Channel& ch = song.channelArray[0];
    EXPECT_EQ(ch.voice->finalVolume, 128);
    for (int t = 1; t <= 16; ++t) {
        ASSERT_TRUE(advanceTick());
        // Compares two truth values, so the note must be silent on tick 16 and still audible on
        // the 15 before it.
        EXPECT_EQ(ch.voice->finalVolume == 0, t == 16) << "tick " << t;
    }
}

}  // namespace
}  // namespace player
