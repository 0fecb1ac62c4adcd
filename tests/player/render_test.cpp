/*
 * Renders small XM modules, built in memory, block by block and checks the sound, the clock and
 * the level meters. FillBlock runs the sequencer whenever a tick is due, mixes up to the next
 * tick, and writes 1024 stereo frames into the slot of WaveBuffer that playerState.nextBlock
 * names, a ring of 16. A test loads a module first, then fills blocks, then reads them back by
 * slot. The song and the player state are global, so the fixture resets them around each test, and
 * a test that loads twice sets nextBlock back to 0 itself.
 */
#include "player/render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "player/heap.h"
#include "player/player.h"
#include "player/records.h"
#include "player/sequencer.h"
#include "support/xm_writer.h"

namespace player {
namespace {

using xmtest::Cell;
using xmtest::Module;

// A module of one channel and one instrument whose only sample is a looped 16-bit square of
// +-8000, at the given tempo; `rows` empty rows unless cells are added.
Module squareSong(uint16_t bpm, uint16_t rows = 64, uint16_t speed = 6) {
    Module m;
    m.channels = 1;
    m.bpm = bpm;
    // The module's tempo field is the number of ticks per row; the beats per minute are in bpm.
    m.tempo = speed;
    m.patterns[0].rows = rows;
    xmtest::SampleData s;
    for (int i = 0; i < 64; ++i) s.frames.push_back(int16_t(i < 32 ? 8000 : -8000));
    s.type = 0x10 | 1;  // 16-bit, forward loop
    s.loopStart = 0;
    // 64 frames of two bytes each, so the loop covers the whole sample.
    s.loopLength = 128;  // bytes
    xmtest::Instrument ins;
    ins.samples = {s};
    m.instruments = {ins};
    return m;
}

class Render : public ::testing::Test {
protected:
    void SetUp() override {
        playerState.nextBlock = 0;
        playerState.paused = 0;
        playerState.noLoop = 0;
        // A divisor of 16 is unity gain, so the samples leave the conversion at the level they
        // were mixed.
        playerState.outputDivisor = 16;
        for (BlockInfo& b : playerState.blockInfo) b.levels = b.timeMs = 0;
    }
    void TearDown() override {
        DestroyPlayerHeap();
        song = SongState{};
        playerState.nextBlock = 0;
        playerState.paused = 0;
        playerState.noLoop = 0;
    }
    // Samples are interleaved, left then right, so a block takes 2 * BlockFrames values and frame
    // k starts at index 2 * k.
    const int16_t* block(uint32_t b) { return WaveBuffer + b * BlockFrames * 2; }
};

TEST_F(Render, SongTimeAt125And127Bpm) {
    // The clock runs at 48 frames per millisecond and truncates each stretch between ticks on its
    // own. Four blocks, 4096 frames, would last 85 ms, but at 125 BPM the sum of the truncated
    // parts is 83.
    const struct {
        uint16_t bpm;
        uint32_t times[4];
    } cases[] = {
        // 960 frames per tick: 960 + 64 frames (20 + 1), 896 + 128 (18 + 2), 832 + 192 ...
        {125, {21, 41, 62, 83}},
        // 944: 944 + 80 (19 + 1), 864 + 160 (18 + 3), 784 + 240 (16 + 5), 704 + 320 (14 + 6)
        {127, {20, 41, 62, 82}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(xmtest::load(squareSong(c.bpm)));
        // The second case has to start at slot 0 again, as the loop uses b as the index into
        // blockInfo.
        playerState.nextBlock = 0;
        for (int b = 0; b < 4; ++b) {
            ASSERT_TRUE(FillBlock());
            EXPECT_EQ(playerState.blockInfo[b].timeMs, c.times[b]) << c.bpm << " block " << b;
        }
        EXPECT_EQ(song.elapsedMs, c.times[3]);
        EXPECT_EQ(playerState.nextBlock, 4u);
    }
}

TEST_F(Render, TempoSetOnATickGovernsThatTick) {
    Module m = squareSong(125);
    m.patterns[0].cells = {Cell{0, 0, 0, 0x0F, 64}};  // F40: 64 BPM, 1875 frames per tick
    ASSERT_TRUE(xmtest::load(m));
    ASSERT_TRUE(FillBlock());
    EXPECT_EQ(song.framesPerTick, 1875);
    // The row's effects run before the tick's length is taken, so the new 1875 frames already
    // apply, and 851 of them are left after the first block.
    EXPECT_EQ(song.framesToNextTick, 1875 - 1024);
    EXPECT_EQ(song.elapsedMs, 21u);
}

TEST_F(Render, NoteStartsAtTheExactFrameOfItsTick) {
    Module m = squareSong(125);
    // With one channel, the cell index is the row number.
    m.patterns[0].cells.resize(2);
    m.patterns[0].cells[1] = Cell{49, 1, 0, 0, 0};  // row 1: C-4, tick 6 = frame 5760
    ASSERT_TRUE(xmtest::load(m));
    for (int b = 0; b < 6; ++b) ASSERT_TRUE(FillBlock());
    for (int b = 0; b < 5; ++b)
        for (int k = 0; k < BlockFrames * 2; ++k) ASSERT_EQ(block(b)[k], 0) << b << " " << k;
    // Block 5 holds frames 5120..6143: the ramp starts from silence at frame 5760 (offset 640).
    for (int k = 0; k <= 2 * 640 + 1; ++k) EXPECT_EQ(block(5)[k], 0) << k;
    // The ramp begins at zero gain, so frame 640 is still silent and frame 641 is the first that
    // is heard.
    EXPECT_NE(block(5)[2 * 641], 0);
    EXPECT_NE(block(5)[2 * 1023], 0);
}

TEST_F(Render, LevelsOfABlockGoToTheNextEntry) {
    Module m = squareSong(125);
    m.patterns[0].cells = {Cell{49, 1, 0, 0, 0}};
    ASSERT_TRUE(xmtest::load(m));
    // Starting in the last slot also shows the wrap: the levels go to entry 0, while the time
    // stays with entry 15.
    playerState.nextBlock = 15;
    ASSERT_TRUE(FillBlock());
    EXPECT_EQ(playerState.nextBlock, 0u);
    uint32_t left = 0, right = 0;
    for (int k = 0; k < BlockFrames; ++k) {
        left += uint32_t(std::abs(block(15)[2 * k]));
        right += uint32_t(std::abs(block(15)[2 * k + 1]));
    }
    ASSERT_GT(left, 0u);
    // Each level is the mean absolute sample of the block, left in the upper 16 bits and right in
    // the lower.
    EXPECT_EQ(playerState.blockInfo[0].levels, (left / 1024) << 16 | (right / 1024));
    EXPECT_EQ(playerState.blockInfo[15].timeMs, 21u);
    EXPECT_EQ(playerState.blockInfo[15].levels, 0u);
}

TEST_F(Render, PausedBlocksAreSilentAndTheSongStandsStill) {
    Module m = squareSong(125);
    m.patterns[0].cells = {Cell{49, 1, 0, 0, 0}};
    ASSERT_TRUE(xmtest::load(m));
    ASSERT_TRUE(FillBlock());
    const SongState before = song;
    // The copy of the song holds only a pointer to the voices, so the voice is copied separately
    // to have its old position to compare with.
    const Voice voice = song.voiceArray[0];
    playerState.paused = 1;
    ASSERT_TRUE(FillBlock());
    for (int k = 0; k < BlockFrames * 2; ++k) ASSERT_EQ(block(1)[k], 0);
    EXPECT_EQ(playerState.nextBlock, 2u);
    EXPECT_EQ(playerState.blockInfo[1].timeMs, 0u);
    EXPECT_EQ(playerState.blockInfo[2].levels, 0u);
    EXPECT_EQ(song.elapsedMs, before.elapsedMs);
    EXPECT_EQ(song.tick, before.tick);
    EXPECT_EQ(song.framesToNextTick, before.framesToNextTick);
    EXPECT_EQ(song.voiceArray[0].position, voice.position);
    // Resumed: on from the same tick and frame.
    playerState.paused = 0;
    ASSERT_TRUE(FillBlock());
    // 41 ms is also the time after two blocks without a pause, so the paused block added nothing.
    EXPECT_EQ(song.elapsedMs, 41u);
}

TEST_F(Render, SongPlayedOnceAbandonsTheBlockWhereItEnds) {
    // Two rows at speed 1: 1920 frames. The second block reaches the end at its frame 896.
    ASSERT_TRUE(xmtest::load(squareSong(125, 2, 1)));
    playerState.noLoop = 1;
    ASSERT_TRUE(FillBlock());
    // The failed call has already counted the 896 frames it played, 18 ms, but it doesn't move
    // nextBlock on, so the unfinished block isn't handed over.
    EXPECT_FALSE(FillBlock());
    EXPECT_EQ(playerState.nextBlock, 1u);
    EXPECT_EQ(song.elapsedMs, 39u);  // 20 + 1 + 18
}

TEST_F(Render, SongWithoutNoLoopGoesOn) {
    ASSERT_TRUE(xmtest::load(squareSong(125, 2, 1)));
    // 20 blocks are 20480 frames, more than ten passes through the 1920-frame song.
    for (int b = 0; b < 20; ++b) ASSERT_TRUE(FillBlock());
}

TEST_F(Render, ConversionRoundsToEvenClampsAndDivides) {
    // The mixed value is rounded, with halves going to the even neighbour, and limited to 16 bits,
    // then multiplied by 16 and divided by the divisor, truncating towards zero. For 32767 and 79
    // that is 524272 / 79 = 6636.
    const struct {
        float mixed;
        int32_t divisor;
        int16_t out;
    } cases[] = {
        {40000.0f, 16, 32767}, {-40000.0f, 16, -32768}, {0.5f, 16, 0},      {1.5f, 16, 2},
        {2.5f, 16, 2},         {-0.5f, 16, 0},          {-1.5f, 16, -2},    {32767.4f, 16, 32767},
        {1e30f, 16, 32767},    {-1e30f, 16, -32768},    {30000.0f, 48, 10000},
        {-30000.0f, 48, -10000}, {100.0f, 48, 33},      {-100.0f, 48, -33}, {32767.0f, 79, 6636},
        {-32768.0f, 79, -6636}, {32767.0f, 0x7FFFFFD0, 0}, {-40000.0f, 0x7FFFFFD0, 0},
    };
    for (const auto& c : cases) {
        std::vector<float> mixed(BlockFrames * 2, 0.0f);
        // Filled with 1 so that a zero found later must have been written by the conversion.
        std::vector<int16_t> out(BlockFrames * 2, 1);
        // An odd index is a right sample, here of frame 6, so the left sum has to stay 0.
        mixed[13] = c.mixed;
        const BlockLevels sums = ConvertBlock(mixed.data(), out.data(), c.divisor);
        EXPECT_EQ(out[13], c.out) << c.mixed << " / " << c.divisor;
        EXPECT_EQ(out[12], 0);
        EXPECT_EQ(sums.left, 0u);
        // The sums are taken from the output after the division, not from the mixed input; -32768
        // counts as 32768.
        EXPECT_EQ(sums.right, uint32_t(c.out < 0 ? -c.out : c.out)) << c.mixed;
    }
}

TEST_F(Render, DivisorFromTheVolumeReachesTheBlock) {
    Module m = squareSong(125);
    m.patterns[0].cells = {Cell{49, 1, 0, 0, 0}};
    ASSERT_TRUE(xmtest::load(m));
    ASSERT_TRUE(FillBlock());
    // Copied out because the second rendering overwrites the same slot.
    std::vector<int16_t> unity(block(0), block(0) + BlockFrames * 2);
    ASSERT_TRUE(xmtest::load(m));
    playerState.nextBlock = 0;
    PlayerSetVolume(32);
    EXPECT_EQ(playerState.outputDivisor, 48);
    ASSERT_TRUE(FillBlock());
    // Equality holds sample by sample because the division works on the already rounded integer;
    // scaling before rounding would differ by one here and there.
    for (int k = 0; k < BlockFrames * 2; ++k)
        EXPECT_EQ(block(0)[k], unity[size_t(k)] * 16 / 48) << k;
}

TEST_F(Render, FadeOut4096SilencesAReleasedNoteIn16Ticks) {
    // At speed 20 the release falls on tick 20, and its 16 ticks of fading fit within the second
    // row.
    Module m = squareSong(125, 64, 20);
    m.instruments[0].fadeout = 2048;  // 4096 after loading
    // A flat envelope is needed: without one, a key off silences the note at once instead of
    // fading it.
    m.instruments[0].volume.points = {{0, 64}, {1, 64}};
    m.instruments[0].volume.type = 1;
    m.patterns[0].cells = {Cell{49, 1, 0, 0, 0}, Cell{97, 0, 0, 0, 0}};
    ASSERT_TRUE(xmtest::load(m));
    for (int t = 0; t < 20; ++t) ASSERT_TRUE(advanceTick());
    const Channel& ch = song.channelArray[0];
    EXPECT_EQ(ch.fadeout, 65536);
    EXPECT_EQ(ch.voice->finalVolume, 128);
    for (int t = 1; t <= 16; ++t) {
        ASSERT_TRUE(advanceTick());
        // The fade starts on the tick of the key off itself: 61440 after the first tick and 0
        // after the sixteenth.
        EXPECT_EQ(ch.fadeout, 65536 - 4096 * t) << t;
        EXPECT_EQ(ch.volEnvOut, 64);
        if (t < 16) {
            EXPECT_GT(ch.voice->finalVolume, 0) << t;
        }
    }
    EXPECT_EQ(ch.voice->finalVolume, 0);
    EXPECT_EQ(ch.voice->gainLeft + ch.voice->gainRight, 0);
}

// Odd but loadable songs render within their data and in bounded time (the sanitizers and the
// test's time limit watch): extreme tempos, pitches, loops of one frame, offsets beyond the end,
// envelopes whose points share x.
TEST_F(Render, OddSongsRenderSafely) {
    // Takes the module by value, so the caller's copy is left as it was.
    auto oneFrameLoops = [](Module m) {
        xmtest::SampleData forward, pingPong;
        forward.frames = {20000, -20000, 5000};
        forward.type = 1;
        forward.loopStart = 2;
        forward.loopLength = 1;
        pingPong = forward;
        pingPong.type = 2;
        pingPong.loopStart = 0;
        pingPong.relativeNote = 96;
        m.instruments[0].samples = {forward, pingPong};
        // The lowest note plays the forward loop, and the others play the ping-pong one, raised by
        // a further 96 semitones.
        m.instruments[0].keymap = std::vector<uint8_t>(96, 1);
        m.instruments[0].keymap[0] = 0;
        return m;
    };
    std::vector<Module> songs;
    for (uint16_t bpm : {0, 1, 31, 32, 255}) {
        Module m = squareSong(bpm, 4, 0);
        m.patterns[0].cells = {Cell{96, 1, 0, 0x0F, 0}};  // B-7, speed 0
        songs.push_back(m);
    }
    {
        Module m = oneFrameLoops(squareSong(255, 8, 1));
        m.channels = 2;
        // Two channels, so the cells are two rows of two. The last one asks for an offset of 255 *
        // 256 = 65280 frames into a sample of three.
        m.patterns[0].cells = {Cell{1, 1, 0, 0, 0}, Cell{96, 1, 0, 0x01, 0xFF},
                               Cell{0, 0, 0, 0x01, 0xFF}, Cell{2, 1, 0, 0x09, 0xFF}};
        songs.push_back(m);
    }
    {
        // Period slides far beyond any pitch, both ways, in both period modes.
        for (uint16_t flags : {0, 1}) {
            // A slide works on the ticks after a row's first, so speed 31 gives 30 steps in each
            // row.
            Module m = squareSong(125, 64, 31);
            m.flags = flags;
            m.channels = 2;
            m.patterns[0].cells = {Cell{1, 1, 0, 0x02, 0xFF}, Cell{96, 1, 0, 0x01, 0xFF}};
            for (int r = 1; r < 64; ++r) {
                m.patterns[0].cells.push_back(Cell{0, 0, 0, 0x02, 0xFF});
                m.patterns[0].cells.push_back(Cell{0, 0, 0, 0x01, 0xFF});
            }
            songs.push_back(m);
        }
    }
    {
        Module m = squareSong(125, 16, 3);
        // The points lie at x = 5, 5, 5 and 0, so the segments between them have zero or negative
        // width, and the loop from point 1 to point 2 has no length.
        m.instruments[0].volume.points = {{5, 64}, {5, 0}, {5, 32}, {0, 64}};
        m.instruments[0].volume.type = 1 | 2 | 4;
        m.instruments[0].volume.loopStart = 1;
        m.instruments[0].volume.loopEnd = 2;
        m.instruments[0].panning.points = {{0, 0}, {0, 64}};
        m.instruments[0].panning.type = 1;
        m.instruments[0].vibDepth = 255;
        m.instruments[0].vibRate = 255;
        m.patterns[0].cells = {Cell{49, 1, 0, 0, 0}, Cell{97, 0, 0, 0, 0}};
        songs.push_back(m);
    }
    for (size_t i = 0; i < songs.size(); ++i) {
        ASSERT_TRUE(xmtest::load(songs[i])) << i;
        playerState.nextBlock = 0;
        bool sound = false;
        for (int b = 0; b < 200; ++b) {
            // Taken before the call, because FillBlock moves nextBlock on.
            const int16_t* out = block(playerState.nextBlock);
            ASSERT_TRUE(FillBlock()) << i << " block " << b;
            // Gathers over 200 blocks whether anything was heard, so a song can't pass by staying
            // silent.
            for (int k = 0; k < BlockFrames * 2; ++k) sound = sound || out[k] != 0;
        }
        EXPECT_TRUE(sound) << i;
    }
}

TEST(PlayerSetVolume, DivisorTable) {
    // Levels 1 to 64 give 80 - level, so 32 makes 48, a gain of 16 / 48. Higher levels count as
    // 64. Level 0 gets a divisor so large that any 16-bit sample times 16 divides to 0.
    const struct {
        uint32_t level;
        int32_t divisor;
    } cases[] = {{0, 0x7FFFFFD0}, {1, 79}, {32, 48}, {63, 17}, {64, 16}, {65, 16}, {0xFFFFFFFF, 16}};
    for (const auto& c : cases) {
        PlayerSetVolume(c.level);
        EXPECT_EQ(playerState.outputDivisor, c.divisor) << c.level;
    }
    playerState.outputDivisor = 16;
}

TEST(PlayerLoadSong, SetsUpFromMemoryAndKeepsAChosenVolume) {
    const std::vector<uint8_t> bytes = xmtest::write(squareSong(125));
    // A divisor of 0 means that no volume has been chosen yet, and loading then sets 16.
    playerState.outputDivisor = 0;
    ASSERT_TRUE(PlayerLoadSong(MemorySource, bytes.data(), bytes.size(), true, false));
    EXPECT_EQ(playerState.outputDivisor, 16);
    EXPECT_EQ(playerState.noLoop, 1);
    EXPECT_EQ(song.channelCount, 1);
    EXPECT_TRUE(PlayerHeapExists());

    PlayerSetVolume(10);
    // The last two arguments are play once and start paused. The divisor keeps the 80 - 10 = 70
    // chosen before the load.
    ASSERT_TRUE(PlayerLoadSong(MemorySource, bytes.data(), bytes.size(), false, true));
    EXPECT_EQ(playerState.outputDivisor, 70);
    EXPECT_EQ(playerState.noLoop, 0);
    EXPECT_EQ(playerState.paused, 1);

    // Cut to 60 bytes, the module is refused, and the failed load leaves no heap behind.
    const std::vector<uint8_t> refused(bytes.begin(), bytes.begin() + 60);
    EXPECT_FALSE(PlayerLoadSong(MemorySource, refused.data(), refused.size(), false, false));
    EXPECT_FALSE(PlayerHeapExists());
    playerState.outputDivisor = 16;
    playerState.paused = 0;
    playerState.noLoop = 0;
    song = SongState{};
}

}  // namespace
}  // namespace player
