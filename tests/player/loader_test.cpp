/*
 * Builds small XM modules in memory, loads them and checks the global song that results. A test
 * fills in an xmtest::Module, often with deliberately wrong counts or sizes, passes it to
 * xmtest::load, and then reads song directly or through cellAt and sampleAt. The tests cover the
 * layout of the loaded data, the handling of inconsistent fields, the limits at which a module is
 * refused, and files that end early. As song is global and a further load replaces it, values to
 * be compared across loads have to be copied out first.
 */
#include "player/loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/heap.h"
#include "player/records.h"
#include "support/song_snapshot.h"
#include "support/xm_writer.h"

namespace player {
namespace {

using xmtest::Cell;
using xmtest::Module;

// The song outlives a test, so each test ends by destroying the heap and then clearing song, which
// drops the pointers it still holds and keeps one test's state out of the next.
class LoadModuleTest : public ::testing::Test {
protected:
    void TearDown() override {
        DestroyPlayerHeap();
        song = SongState{};
    }
};

// Cells lie row by row with one per channel, so with 3 channels row 2, channel 1 is index 7.
// Nothing is checked here: the pattern must have cells, and the row and channel must lie inside
// it.
const PatternCell& cellAt(int pattern, int row, int channel) {
    return song.patternTable[pattern].cells[row * song.channelCount + channel];
}

// One instrument with one 8-bit sample of the given frames.
xmtest::Instrument instrumentWith(std::vector<xmtest::SampleData> samples) {
    xmtest::Instrument ins;
    ins.samples = std::move(samples);
    return ins;
}

// Frames are given at 16-bit scale even for 8-bit samples, whose loaded frames are the stored byte
// times 256. That is why 8-bit test data uses multiples of 256.
xmtest::SampleData sampleOf(std::vector<int16_t> frames, uint8_t type = 0) {
    xmtest::SampleData s;
    s.frames = std::move(frames);
    s.type = type;
    return s;
}

Module withInstruments(std::vector<xmtest::Instrument> instruments) {
    Module m;
    m.instruments = std::move(instruments);
    return m;
}

// Both indexes count from 0. A missing sample is recorded as a failure without ending the test,
// and emptySample stands in so that the caller can go on reading fields instead of dereferencing
// null.
const Sample& sampleAt(int instrument, int slot) {
    const Sample* s = song.instrumentTable[instrument].samples[slot];
    EXPECT_NE(s, nullptr);
    return s != nullptr ? *s : emptySample;
}

TEST_F(LoadModuleTest, SongStartsAtItsBeginningWithLinkedZeroChannels) {
    Module m;
    m.channels = 3;
    m.tempo = 5;
    m.bpm = 150;
    ASSERT_TRUE(xmtest::load(m));
    EXPECT_EQ(song.channelCount, 3);
    // A tick lasts 2.5 / bpm seconds, which is 1/60 s at 150 bpm; 800 frames in that time means
    // 48000 frames per second.
    EXPECT_EQ(song.framesPerTick, 800);
    EXPECT_EQ(song.speed, 5);
    EXPECT_EQ(song.globalVolume, 64);
    EXPECT_EQ(song.tick, 0);
    EXPECT_EQ(song.pendingOrder, 0);
    EXPECT_EQ(song.pendingRow, 0);
    EXPECT_EQ(song.framesToNextTick, 0);
    EXPECT_EQ(song.elapsedMs, 0u);
    // Voices, then channels, then the pattern table, then the instrument table, in one block.
    EXPECT_EQ(reinterpret_cast<char*>(song.channelArray),
              reinterpret_cast<char*>(song.voiceArray + 6));
    EXPECT_EQ(reinterpret_cast<char*>(song.patternTable),
              reinterpret_cast<char*>(song.channelArray + 3));
    // Comparing whole structs byte by byte also covers fields that no other check names. Each
    // channel owns two consecutive voices and starts on the first, whose increment of 1 is the one
    // value in the pair that is not zero.
    for (int c = 0; c < 3; ++c) {
        Channel expected{};
        expected.voice = &song.voiceArray[2 * c];
        EXPECT_EQ(std::memcmp(&song.channelArray[c], &expected, sizeof(Channel)), 0) << c;
        Voice first{}, second{};
        first.increment = 1;
        EXPECT_EQ(std::memcmp(&song.voiceArray[2 * c], &first, sizeof(Voice)), 0) << c;
        EXPECT_EQ(std::memcmp(&song.voiceArray[2 * c + 1], &second, sizeof(Voice)), 0) << c;
    }
}

TEST_F(LoadModuleTest, PatternCountFollowsTheUsedOrderEntries) {
    Module m;
    m.channels = 1;
    m.order = {0, 10, 2};
    m.patterns.assign(4, xmtest::Pattern{});
    for (int p = 0; p < 4; ++p) {
        m.patterns[p].rows = uint16_t(p + 1);
        m.patterns[p].cells = {Cell{uint8_t(p + 1)}};
    }
    ASSERT_TRUE(xmtest::load(m));
    // The count is the larger of the stored patterns, 4, and the highest used order entry plus
    // one, 10 + 1 = 11.
    EXPECT_EQ(song.patternCount, 11);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(song.patternTable[p].rows, p + 1);
        EXPECT_EQ(cellAt(p, 0, 0).note, p + 1);
    }
    // Patterns 4 to 10 are absent from the file but within reach of the order table, so they
    // become 64 empty rows with real cells rather than null ones.
    for (int p = 4; p <= 10; ++p) {
        const PatternEntry& e = song.patternTable[p];
        ASSERT_EQ(e.rows, 64) << p;
        EXPECT_EQ(e.packedSize, 0);
        ASSERT_NE(e.cells, nullptr);
        for (int r = 0; r < 64; ++r) EXPECT_EQ(cellAt(p, r, 0).note, 0);
    }

    // Entries beyond songLength raise nothing; patterns the order table does not use still load.
    m.order = {1, 0, 0, 200};
    // Only entries 0 to 2 are in use and the highest is 1, so the 4 stored patterns decide the
    // count. The 200 in entry 3 is still copied to the order table.
    m.songLength = 3;
    ASSERT_TRUE(xmtest::load(m));
    EXPECT_EQ(song.patternCount, 4);
    EXPECT_EQ(cellAt(3, 0, 0).note, 4);
    EXPECT_EQ(song.orderTable[3], 200);
}

TEST_F(LoadModuleTest, PackedAndUnpackedCells) {
    Module m;
    m.channels = 1;
    // Without this count the instrument numbers 2 and 1 in the cells would load as 0, because
    // numbers above the count are cleared.
    m.instrumentCount = 4;  // the file holds none: their headers read as zeros
    m.patterns[0].rows = 4;
    // A first byte with its top bit set is a mask whose bits 0 to 4 announce note, instrument,
    // volume, effect and parameter. 0x83 has bits 0 and 1, and 0x9C has bits 2, 3 and 4. With the
    // top bit clear, the byte is the note itself and the other four fields follow.
    m.patterns[0].raw = std::vector<uint8_t>{0x83, 49, 2,                 // note and instrument
                                             0x80,                         // nothing
                                             0x31, 1, 0x40, 0x0F, 0x20,   // note 49 + four raw
                                             0x9C, 0x10, 0x0A, 0x05};      // volume, effect, param
    ASSERT_TRUE(xmtest::load(m));
    const PatternCell expected[4] = {
        {49, 2, 0, 0, 0}, {0, 0, 0, 0, 0}, {49, 1, 0x40, 0x0F, 0x20}, {0, 0, 0x10, 0x0A, 0x05}};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(std::memcmp(&cellAt(0, r, 0), &expected[r], sizeof(PatternCell)), 0) << r;
}

// The packed size only tells whether there is data at all. Cells are decoded until rows times
// channels are filled, and the next header is read from wherever that ends. Trusting the 1 in
// pattern 0 would cut its cells short and misplace the header of pattern 1.
TEST_F(LoadModuleTest, PackedSizeNeitherBoundsNorSkipsTheData) {
    Module m;
    m.channels = 2;
    m.patterns.assign(3, xmtest::Pattern{});
    m.patterns[0].rows = 2;
    m.patterns[0].cells = {Cell{1}, Cell{2}, Cell{3}, Cell{4}};
    m.patterns[0].packedSize = 1;  // claims less than the four cells that follow
    m.patterns[1].rows = 3;
    m.patterns[1].raw = std::vector<uint8_t>{};
    m.patterns[1].packedSize = 0;  // no data: all cells zero
    m.patterns[2].rows = 1;
    m.patterns[2].cells = {Cell{7}, Cell{8}};
    m.patterns[2].packedSize = 60000;
    ASSERT_TRUE(xmtest::load(m));
    EXPECT_EQ(cellAt(0, 1, 1).note, 4);
    // All 3 rows of 2 channels must exist as zeros, although the file stores nothing for them.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(song.patternTable[1].cells[i].note, 0);
    EXPECT_EQ(cellAt(2, 0, 0).note, 7);
    EXPECT_EQ(cellAt(2, 0, 1).note, 8);
}

// Zero rows in a stored header are kept as they are, unlike a pattern absent from the file, which
// gets 64. Code that reads cells must therefore look at rows first, as the pointer is null.
TEST_F(LoadModuleTest, PatternOfNoRowsHasNoCells) {
    Module m;
    m.patterns.assign(2, xmtest::Pattern{});
    m.patterns[0].rows = 0;
    m.patterns[1].rows = 1;
    m.patterns[1].cells = {Cell{5}};
    ASSERT_TRUE(xmtest::load(m));
    EXPECT_EQ(song.patternTable[0].rows, 0);
    EXPECT_EQ(song.patternTable[0].cells, nullptr);
    EXPECT_EQ(cellAt(1, 0, 0).note, 5);
}

TEST_F(LoadModuleTest, InstrumentNumberAboveTheCountBecomesZero) {
    Module m;
    m.channels = 3;
    m.instruments.assign(4, xmtest::Instrument{});
    m.patterns[0].rows = 1;
    // Instrument numbers in cells count from 1, so 4 is the last valid one of four; 5 and 255
    // would index past the instrument table and become 0, no instrument.
    m.patterns[0].cells = {Cell{1, 4}, Cell{1, 5}, Cell{1, 255}};
    m.patterns[0].unpacked = true;
    ASSERT_TRUE(xmtest::load(m));
    EXPECT_EQ(cellAt(0, 0, 0).instrument, 4);
    EXPECT_EQ(cellAt(0, 0, 1).instrument, 0);
    EXPECT_EQ(cellAt(0, 0, 2).instrument, 0);
}

TEST_F(LoadModuleTest, InstrumentCountUsesTheLowByteOnly) {
    Module m = withInstruments({instrumentWith({sampleOf({256})})});
    // The low byte is 1. Read as a full word the count would be 257, and the 2 in the first cell
    // would survive.
    m.instrumentCount = 0x0101;
    m.patterns[0].rows = 1;
    m.patterns[0].cells = {Cell{1, 2}, Cell{1, 1}};
    ASSERT_TRUE(xmtest::load(m));
    EXPECT_EQ(sampleAt(0, 0).length, 1u);
    EXPECT_EQ(cellAt(0, 0, 0).instrument, 0);
    EXPECT_EQ(cellAt(0, 0, 1).instrument, 1);
}

TEST_F(LoadModuleTest, InstrumentHeaderFieldsAndAdjustments) {
    xmtest::Instrument ins = instrumentWith({sampleOf({0, 0}), sampleOf({0})});
    ins.keymap = {1, 0, 1};
    ins.volume.points = {{0, 64}, {10, 32}, {20, 0}};
    ins.volume.sustain = 1;
    ins.volume.type = EnvelopeOn | EnvelopeSustain;
    // The envelope is switched on but has one point, which leaves no segment to follow, so its
    // type is cleared on loading.
    ins.panning.points = {{0, 32}};
    ins.panning.type = EnvelopeOn;
    ins.vibType = 1;
    ins.vibSweep = 2;
    ins.vibDepth = 3;
    ins.vibRate = 4;
    ins.fadeout = 0x9001;  // doubled, wrapping at 16 bits
    ASSERT_TRUE(xmtest::load(withInstruments({ins})));
    const Instrument& loaded = song.instrumentTable[0];
    EXPECT_EQ(loaded.keymap[0], 1);
    EXPECT_EQ(loaded.keymap[2], 1);
    EXPECT_EQ(loaded.volPoints, 3);
    EXPECT_EQ(loaded.volEnvelope[1].x, 10);
    EXPECT_EQ(loaded.volEnvelope[1].y, 32);
    EXPECT_EQ(loaded.volSustain, 1);
    EXPECT_EQ(loaded.volType, EnvelopeOn | EnvelopeSustain);
    EXPECT_EQ(loaded.panType, 0) << "a single point is no envelope";
    EXPECT_EQ(loaded.vibType, 1);
    EXPECT_EQ(loaded.vibSweep, 2);
    EXPECT_EQ(loaded.vibDepth, 3);
    EXPECT_EQ(loaded.vibRate, 4);
    // 0x9001 * 2 = 0x12002, of which 16 bits keep 0x2002.
    EXPECT_EQ(loaded.fadeout, 0x2002);
    EXPECT_EQ(sampleAt(0, 0).length, 2u);
    EXPECT_EQ(sampleAt(0, 1).length, 1u);
    // Slots past the instrument's sample count hold null.
    EXPECT_EQ(loaded.samples[2], nullptr);
}

TEST_F(LoadModuleTest, EnvelopeCountsAndIndexesStayWithinTheStoredPoints) {
    // Only a loop start that would read beyond the twelve stored points switches the loop off;
    // sustain and loop end indexes are only compared, so they stay whatever they are.
    const uint8_t all = EnvelopeOn | EnvelopeSustain | EnvelopeLoop;
    // A loop start of 0 to 10 is accepted whatever the count, since the point after it is at most
    // index 11, the last one stored. Start 11 is accepted only when 12 points are in use, because
    // then nothing after it is read. A count of 1 clears all the flags but stays 1.
    const struct {
        uint8_t count, sustain, loopStart, loopEnd;
        uint8_t points, type;
    } cases[] = {
        {4, 3, 1, 3, 4, all},                              // all inside
        {4, 4, 0, 2, 4, all},                              // sustain beyond the points in use
        {4, 0, 1, 9, 4, all},                              // loop end beyond the points in use
        {4, 0, 9, 2, 4, all},                              // loop start stored, not in use
        {4, 0, 10, 2, 4, all},                             // ... and the point after it too
        {4, 0, 11, 2, 4, EnvelopeOn | EnvelopeSustain},    // the point after it is not stored
        {12, 0, 11, 2, 12, all},                           // the last point: nothing after it
        {200, 11, 11, 11, 12, all},                        // count held to the 12 points
        {255, 12, 12, 12, 12, EnvelopeOn | EnvelopeSustain},  // loop start past the 12 points
        {1, 0, 0, 0, 1, 0},                                // one point: no envelope
    };
    for (const auto& c : cases) {
        xmtest::Instrument ins = instrumentWith({sampleOf({0})});
        // All twelve points are filled in so that only the count given below, not the amount of
        // data, differs between cases.
        for (uint16_t i = 0; i < 12; ++i) ins.volume.points.push_back({uint16_t(i * 4), 10});
        ins.volume.count = c.count;
        ins.volume.sustain = c.sustain;
        ins.volume.loopStart = c.loopStart;
        ins.volume.loopEnd = c.loopEnd;
        ins.volume.type = all;
        // The panning envelope gets the same input, as the same rules must hold for both.
        ins.panning = ins.volume;
        ASSERT_TRUE(xmtest::load(withInstruments({ins})));
        const Instrument& loaded = song.instrumentTable[0];
        EXPECT_EQ(loaded.volPoints, c.points) << int(c.count);
        EXPECT_EQ(loaded.volType, c.type) << int(c.count) << " " << int(c.sustain);
        EXPECT_EQ(loaded.panPoints, c.points);
        EXPECT_EQ(loaded.panType, c.type);
    }
}

// The word 256 has a low byte of 0 and has to act like a plain 0. Taken as a real count, it would
// be refused like any other above 16.
TEST_F(LoadModuleTest, SampleCountWord256IsAnInstrumentWithoutSamples) {
    xmtest::Instrument odd = instrumentWith({sampleOf({256})});
    odd.sampleCount = 256;
    odd.headerSize = 263;
    odd.samples.clear();  // nothing follows the header
    odd.keymap = {5, 5, 5};
    xmtest::Instrument next = instrumentWith({sampleOf({512, 1024})});
    ASSERT_TRUE(xmtest::load(withInstruments({odd, next})));
    const Instrument& loaded = song.instrumentTable[0];
    for (const Sample* s : loaded.samples) EXPECT_EQ(s, nullptr);
    EXPECT_EQ(loaded.keymap[0], 0) << "the keymap of an instrument without samples is not read";
    // Correct frames here show that the loader stepped over the whole 263-byte header and found
    // the second instrument.
    EXPECT_EQ(sampleAt(1, 0).data()[1], 1024);
}

TEST_F(LoadModuleTest, ShortInstrumentHeaderStepsBack) {
    // Instruments without samples store 29 header bytes; the loader reads 33 and steps back 4.
    const xmtest::Instrument empty;
    // Two empty instruments in a row make an error show: without the step back, the second header
    // would already be read 4 bytes late, and the sample behind them would be lost.
    Module m = withInstruments({empty, empty, instrumentWith({sampleOf({100 * 256, 50 * 256})})});
    ASSERT_TRUE(xmtest::load(m));
    EXPECT_EQ(song.instrumentTable[0].samples[0], nullptr);
    EXPECT_EQ(song.instrumentTable[1].samples[0], nullptr);
    const Sample& s = sampleAt(2, 0);
    ASSERT_EQ(s.length, 2u);
    EXPECT_EQ(s.data()[0], 100 * 256);
    EXPECT_EQ(s.data()[1], 50 * 256);
}

TEST_F(LoadModuleTest, LongerInstrumentHeaderIsSkipped) {
    xmtest::Instrument big = instrumentWith({sampleOf({256})});
    // This is 37 bytes more than the usual 263. The second instrument loads only if the stored
    // size, not a fixed one, decides where the sample headers begin.
    big.headerSize = 300;
    Module m = withInstruments({big, instrumentWith({sampleOf({512})})});
    ASSERT_TRUE(xmtest::load(m));
    EXPECT_EQ(sampleAt(0, 0).data()[0], 256);
    EXPECT_EQ(sampleAt(1, 0).data()[0], 512);
}

TEST_F(LoadModuleTest, EightBitDeltas) {
    xmtest::SampleData s;
    // Each byte is added to a running 8-bit sum: 10, 15, -5, 115, then 135, which wraps to -121.
    // Every sum is then scaled by 256.
    s.raw = std::vector<uint8_t>{10, 5, uint8_t(-20), 120, 20};
    ASSERT_TRUE(xmtest::load(withInstruments({instrumentWith({s})})));
    const Sample& loaded = sampleAt(0, 0);
    ASSERT_EQ(loaded.length, 5u);
    EXPECT_EQ(loaded.is16Bit, 0);
    const int16_t expected[] = {2560, 3840, -1280, 115 * 256, -121 * 256};  // wraps at 8 bits
    for (int i = 0; i < 5; ++i) EXPECT_EQ(loaded.data()[i], expected[i]) << i;
}

TEST_F(LoadModuleTest, SixteenBitDeltasAndHalvedLengths) {
    xmtest::SampleData s;
    s.type = 0x10 | 1;  // 16-bit, forward loop
    // The little-endian deltas are 10000, -30000 and 32767, and their running sums are the three
    // frames. Seven bytes make 7 / 2 = 3 frames, with one byte left over.
    s.raw = std::vector<uint8_t>{0x10, 0x27, 0xD0, 0x8A, 0xFF, 0x7F, 0xAA};  // 10000, -20000, 12767
    s.loopStart = 3;   // bytes: frame 1
    s.loopLength = 5;  // bytes: 2 frames
    Module m = withInstruments({instrumentWith({s, sampleOf({-256})})});
    // The odd seventh byte is not part of any frame, so the next sample's data starts on it.
    m.instruments[0].samples[1].raw = std::vector<uint8_t>{};
    // This sample brings no data of its own but claims one byte, so it takes the leftover 0xAA and
    // loads it as 0xAA00.
    m.instruments[0].samples[1].length = 1;
    ASSERT_TRUE(xmtest::load(m));
    const Sample& loaded = sampleAt(0, 0);
    EXPECT_EQ(loaded.is16Bit, 1);
    EXPECT_EQ(loaded.length, 3u);
    EXPECT_EQ(loaded.loopStart, 1u);
    EXPECT_EQ(loaded.loopLength, 2u);
    EXPECT_EQ(loaded.data()[0], 10000);
    EXPECT_EQ(loaded.data()[1], -20000);
    EXPECT_EQ(loaded.data()[2], 12767);
    EXPECT_EQ(sampleAt(0, 1).data()[0], int16_t(0xAA00));
}

TEST_F(LoadModuleTest, SampleHeaderFields) {
    xmtest::SampleData s = sampleOf({0, 0, 0, 0});
    s.volume = 40;
    s.finetune = -16;
    s.panning = 200;
    s.relativeNote = -12;
    // Both loop bits are set and must come through as loop type 3. The loop 1 + 2 lies inside the
    // 4 frames, so clamping leaves it alone.
    s.type = 3;
    s.loopStart = 1;
    s.loopLength = 2;
    ASSERT_TRUE(xmtest::load(withInstruments({instrumentWith({s})})));
    const Sample& loaded = sampleAt(0, 0);
    EXPECT_EQ(loaded.volume, 40);
    EXPECT_EQ(loaded.finetune, -16);
    EXPECT_EQ(loaded.panning, 200);
    EXPECT_EQ(loaded.relativeNote, -12);
    EXPECT_EQ(loaded.packing, 0);
    EXPECT_EQ(loaded.loopType, 3);
    EXPECT_EQ(loaded.loopStart, 1u);
    EXPECT_EQ(loaded.loopLength, 2u);
}

TEST_F(LoadModuleTest, LoopsAreClampedToTheSample) {
    // An unlooped sample always gets loop start 0 and its full length as loop length, so start
    // plus length is the point where playing ends with or without a loop. For 90 and 50 the length
    // is cut to 100 - 90 = 10. For 10 and 0xFFFFFFFF a 32-bit sum would be 9 and look valid, hence
    // the case.
    const struct {
        uint32_t loopStart, loopLength;
        uint8_t type;
        uint32_t start, length;
        uint8_t loopType;
    } cases[] = {
        {10, 20, 1, 10, 20, 1},             // inside
        {200, 5, 1, 0, 100, 0},             // start beyond the end: unlooped
        {90, 50, 2, 90, 10, 2},             // end beyond the end: shortened
        {10, 0xFFFFFFFFu, 1, 10, 90, 1},    // a length that would wrap a 32-bit sum
        {10, 0, 1, 0, 100, 0},              // empty loop: unlooped
        {10, 20, 0, 0, 100, 0},             // no loop type
        {100, 1, 2, 0, 100, 0},             // start at the end
    };
    for (const auto& c : cases) {
        xmtest::SampleData s = sampleOf(std::vector<int16_t>(100, 0));
        s.loopStart = c.loopStart;
        s.loopLength = c.loopLength;
        s.type = c.type;
        ASSERT_TRUE(xmtest::load(withInstruments({instrumentWith({s})})));
        const Sample& loaded = sampleAt(0, 0);
        EXPECT_EQ(loaded.loopStart, c.start) << c.loopStart << "+" << c.loopLength;
        EXPECT_EQ(loaded.loopLength, c.length) << c.loopStart << "+" << c.loopLength;
        EXPECT_EQ(loaded.loopType, c.loopType) << c.loopStart << "+" << c.loopLength;
    }
}

TEST_F(LoadModuleTest, FourBitDeltaTablePacking) {
    // The data begins with a table of 16 deltas, and each 4-bit code after it picks one. The codes
    // 1, 2, 3, 0, 4, 4 give the running sums 1, -1, 63, 63, -66 and 61, the last two wrapping at 8
    // bits.
    std::vector<uint8_t> raw(16, 0);
    raw[1] = 1;
    raw[2] = uint8_t(-2);
    raw[3] = 0x40;
    raw[4] = 0x7F;
    // Codes, low nibble first: +1, -2 | +0x40, +0 | +0x7F, +0x7F (v wraps past 127)
    raw.insert(raw.end(), {0x21, 0x03, 0x44});
    xmtest::SampleData s;
    s.packing = 0xAD;
    s.type = 0x10;  // not consulted for packed data: the length is halved, the codes are not
    s.length = 10;  // bytes, 5 frames: (5 + 1) / 2 = 3 code bytes
    s.raw = raw;
    Module m = withInstruments({instrumentWith({s, sampleOf({256})})});
    ASSERT_TRUE(xmtest::load(m));
    const Sample& loaded = sampleAt(0, 0);
    ASSERT_EQ(loaded.length, 5u);
    EXPECT_EQ(loaded.packing, 0xAD);
    const int16_t expected[] = {256, -256, 63 * 256, 63 * 256, (63 + 127 - 256) * 256};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(loaded.data()[i], expected[i]) << i;
    // The odd length puts the sixth frame into the first guard behind.
    EXPECT_EQ(loaded.data()[5], int16_t((63 + 127 + 127 - 256) * 256));
    // The guard in front repeats frame 0 for packed samples too.
    EXPECT_EQ(loaded.data()[-1], 256);
    EXPECT_EQ(sampleAt(0, 1).data()[0], 256) << "the next sample starts after the codes";
}

TEST_F(LoadModuleTest, GuardFrames) {
    std::vector<int16_t> frames;
    for (int i = 0; i < 8; ++i) frames.push_back(int16_t((i + 1) * 256));
    // Interpolation reads the frame after the current one, so the frame just past a loop must hold
    // what is heard next. Frame i has the value (i + 1) * 256: the forward loop over frames 2 to 4
    // puts frame 2, 3 * 256, at index 5, and the ping-pong loop repeats frame 4, 5 * 256, there.
    const struct {
        uint8_t type;
        uint32_t loopStart, loopLength;
        int16_t atEnd;  // data[loopStart + loopLength]
        uint32_t end;
    } cases[] = {
        {1, 2, 3, 3 * 256, 5},  // forward: continues with the loop start
        {2, 2, 3, 5 * 256, 5},  // ping-pong: repeats the loop's last frame
        {1, 4, 4, 5 * 256, 8},  // forward loop to the end: first guard is the loop start
        {2, 4, 4, 8 * 256, 8},
        {0, 0, 0, 0, 8},        // unlooped: guards stay 0
    };
    for (const auto& c : cases) {
        xmtest::SampleData s = sampleOf(frames, c.type);
        s.loopStart = c.loopStart;
        s.loopLength = c.loopLength;
        ASSERT_TRUE(xmtest::load(withInstruments({instrumentWith({s})})));
        const Sample& loaded = sampleAt(0, 0);
        EXPECT_EQ(loaded.data()[-1], 256) << "front guard repeats frame 0";
        EXPECT_EQ(loaded.data()[c.end], c.atEnd) << int(c.type);
        // A loop that ends inside the sample overwrites a real frame at its end point, so that
        // index is left out while the other frames must be unchanged.
        for (uint32_t i = 0; i < 8; ++i)
            if (i != c.end) {
                EXPECT_EQ(loaded.data()[i], frames[i]) << int(c.type) << " " << i;
            }
        // Of the three guards behind the 8 frames, only the first is ever filled in here; the
        // other two stay 0.
        EXPECT_EQ(loaded.data()[9], 0);
        EXPECT_EQ(loaded.data()[10], 0);
    }
}

TEST_F(LoadModuleTest, EmptySampleHasNoGuards) {
    ASSERT_TRUE(xmtest::load(withInstruments({instrumentWith({sampleOf({}), sampleOf({512})})})));
    const Sample& empty = sampleAt(0, 0);
    EXPECT_EQ(empty.length, 0u);
    // With no frame 0 to copy, the guard in front stays 0 as well.
    EXPECT_EQ(empty.data()[-1], 0);
    EXPECT_EQ(empty.data()[0], 0);
    EXPECT_EQ(sampleAt(0, 1).data()[0], 512);
}

TEST_F(LoadModuleTest, ShortSampleHeadersReadWhatThereIs) {
    // A sample header of 18 bytes: the loop type's byte (the name's first) is not stored.
    xmtest::Instrument ins = instrumentWith({sampleOf({256, 512}), sampleOf({768})});
    // Two headers of 18 bytes precede the data. Assuming 40 bytes for each would skip 2 * 22 = 44
    // bytes too many and miss the frames.
    ins.sampleHeaderSize = 18;
    ins.samples[0].type = 0;
    ASSERT_TRUE(xmtest::load(withInstruments({ins})));
    EXPECT_EQ(sampleAt(0, 0).length, 2u);
    EXPECT_EQ(sampleAt(0, 0).data()[1], 512);
    EXPECT_EQ(sampleAt(0, 1).data()[0], 768);
}

TEST_F(LoadModuleTest, ChannelCountHighByteIsTheGlobalVolumeSlideMemory) {
    Module m;
    // The low byte, 8, is the channel count; the high byte, 1, goes to the slide memory instead of
    // making the count 264.
    m.channels = 0x0108;
    ASSERT_TRUE(xmtest::load(m));
    EXPECT_EQ(song.channelCount, 8);
    EXPECT_EQ(song.headerChannels, 8);
    EXPECT_EQ(song.globalVolSlideMem, 1);
}

TEST_F(LoadModuleTest, RefusedHeaders) {
    // Accepted are 1 to 64 channels, a song length of 1 to 256 and at least one pattern. 0x0100
    // channels is refused because its low byte is 0.
    const struct {
        const char* what;
        uint16_t channels, songLength, patterns;
        bool loads;
    } cases[] = {
        {"0 channels", 0, 1, 1, false},      {"65 channels", 65, 1, 1, false},
        {"0x0100 channels", 0x0100, 1, 1, false}, {"64 channels", 64, 1, 1, true},
        {"1 channel", 1, 1, 1, true},        {"song length 0", 4, 0, 1, false},
        {"song length 257", 4, 257, 1, false}, {"song length 256", 4, 256, 1, true},
        {"0 patterns", 4, 1, 0, false},
    };
    for (const auto& c : cases) {
        Module m;
        m.channels = c.channels;
        m.songLength = c.songLength;
        m.patternCount = c.patterns;
        EXPECT_EQ(xmtest::load(m), c.loads) << c.what;
    }
}

TEST_F(LoadModuleTest, RefusedInstruments) {
    const auto load = [](xmtest::Instrument ins) { return xmtest::load(withInstruments({ins})); };
    xmtest::Instrument ins = instrumentWith({sampleOf({0})});
    ins.sampleHeaderSize = 41;
    EXPECT_FALSE(load(ins)) << "sample header above 40 bytes";
    ins.sampleHeaderSize = 40;
    ins.sampleCount = 17;
    EXPECT_FALSE(load(ins)) << "17 samples";
    ins.sampleCount = 16;
    EXPECT_TRUE(load(ins)) << "16 samples (15 of them beyond the end)";

    // A sample of 2^22 frames is refused before its block exists; one frame less loads.
    xmtest::SampleData s = sampleOf({});
    // An engaged but empty raw makes the file claim a length without storing a byte, which keeps
    // the file tiny. The frames that are not there load as zeros.
    s.raw.emplace();
    s.length = 1u << 22;
    EXPECT_FALSE(load(instrumentWith({s})));
    // The odd byte is dropped when the length is halved, so this is exactly 2^22 frames and over
    // the limit just like the 8-bit case.
    s.length = (1u << 23) + 1;
    s.type = 0x10;
    EXPECT_FALSE(load(instrumentWith({s}))) << "2^22 frames of 16 bits";
    s.length = (1u << 22) - 1;
    s.type = 0;
    EXPECT_TRUE(load(instrumentWith({s})));
}

TEST_F(LoadModuleTest, MemoryBudgetRefusesCraftedModules) {
    // Each pattern of 65535 rows x 64 channels takes 21 MB of cells; twelve fit in the budget,
    // a thirteenth does not.
    Module m;
    m.channels = 64;
    xmtest::Pattern huge;
    huge.rows = 65535;
    huge.raw.emplace();
    // No data is stored, so a small file asks for 65535 * 64 * 5 = 20971200 bytes per pattern.
    huge.packedSize = 0;
    m.patterns.assign(12, huge);
    // Twelve patterns need about 252 MB and thirteen about 273 MB, so the budget lies in between.
    // Only one module counts at a time: the later loads fit because the earlier ones have been
    // given back.
    EXPECT_TRUE(xmtest::load(m));
    m.patterns.push_back(huge);
    EXPECT_FALSE(xmtest::load(m));

    // Samples count against the same budget: 16 x 4M frames (128 MB) fit beside six such
    // patterns, not beside seven.
    xmtest::SampleData s;
    s.raw.emplace();
    // 16 samples of 2 bytes a frame take about 134 MB. With six patterns the total is about 260
    // MB, with seven about 281 MB.
    s.length = (1u << 22) - 1;
    m.instruments = {instrumentWith(std::vector<xmtest::SampleData>(16, s))};
    m.patterns.assign(6, huge);
    EXPECT_TRUE(xmtest::load(m));
    m.patterns.push_back(huge);
    EXPECT_FALSE(xmtest::load(m));
}

TEST_F(LoadModuleTest, ManyEmptyPatternHeadersLoadQuickly) {
    // 65535 declared patterns in a file that ends after the first: the rest read as 0 rows.
    Module m;
    // Headers past the end of the file read as zeros, so these patterns need no cells. Giving each
    // 64 empty rows instead would cost about 21 MB for every channel.
    m.patternCount = 65535;
    ASSERT_TRUE(xmtest::load(m));
    EXPECT_EQ(song.patternCount, 65535);
    EXPECT_EQ(song.patternTable[65534].rows, 0);
    EXPECT_EQ(song.patternTable[65534].cells, nullptr);
}

TEST_F(LoadModuleTest, ModuleWithoutInstrumentsLoads) {
    Module m;
    m.patterns[0].cells = {Cell{49, 1}};
    ASSERT_TRUE(xmtest::load(m));
    EXPECT_EQ(song.instrumentCount, 0);
    EXPECT_EQ(cellAt(0, 0, 0).note, 49);
    // With an instrument count of 0, any instrument number in a cell is above the count and is
    // cleared.
    EXPECT_EQ(cellAt(0, 0, 0).instrument, 0);
}

TEST_F(LoadModuleTest, HeaderSizeSetsWhereThePatternsStart) {
    Module m;
    // The size counts from its own field at byte 60, so the patterns start at byte 360 instead of
    // 336.
    m.headerSize = 300;  // 24 bytes beyond the order table
    m.patterns[0].rows = 1;
    m.patterns[0].cells = {Cell{33}};
    ASSERT_TRUE(xmtest::load(m));
    EXPECT_EQ(song.patternTable[0].rows, 1);
    EXPECT_EQ(cellAt(0, 0, 0).note, 33);
}

// A module with something of every kind: two patterns, an instrument without samples and two
// with 8-bit, 16-bit and 4-bit packed samples.
Module everyKind() {
    Module m;
    m.channels = 2;
    m.order = {0, 1, 0};
    m.patterns.assign(2, xmtest::Pattern{});
    m.patterns[0].rows = 3;
    m.patterns[0].cells = {Cell{49, 2, 0x40, 0x0C, 0x20}, Cell{}, Cell{97}, Cell{1, 3}};
    m.patterns[1].rows = 2;
    m.patterns[1].cells = {Cell{10, 1, 0, 0, 0}, Cell{20, 2, 0x10, 0x01, 0x02}};
    m.patterns[1].unpacked = true;
    xmtest::Instrument second = instrumentWith({sampleOf({256, 512, 768, 1024}, 1),
                                                sampleOf({1000, -1000, 2000}, 0x12)});
    second.samples[0].loopStart = 1;
    second.samples[0].loopLength = 2;
    // The sample is 16-bit, so this is in bytes: 6 covers all three frames.
    second.samples[1].loopLength = 6;
    second.keymap = std::vector<uint8_t>(96, 1);
    second.volume.points = {{0, 64}, {5, 20}};
    second.volume.type = EnvelopeOn;
    xmtest::SampleData packed;
    packed.packing = 0xAD;
    packed.length = 3;
    // All 16 table entries are 3, so whatever the codes are the frames rise by 3: 3, 6, 9, each
    // times 256. Three frames take (3 + 1) / 2 = 2 code bytes.
    packed.raw = std::vector<uint8_t>(16, 3);
    packed.raw->insert(packed.raw->end(), {0x12, 0x34});
    m.instruments = {xmtest::Instrument{}, second, instrumentWith({packed, sampleOf({-512})})};
    return m;
}

TEST_F(LoadModuleTest, ModuleCutShortAtEveryByte) {
    const std::vector<uint8_t> full = xmtest::write(everyKind());
    ASSERT_TRUE(xmtest::load(full));
    const std::vector<uint8_t> whole = xmtest::snapshotSong();
    for (size_t n = 0; n < full.size(); ++n) {
        // A separate vector of exactly n bytes is used so that a read past the end leaves the
        // buffer instead of quietly finding the rest of the full module.
        const std::vector<uint8_t> cut(full.begin(), full.begin() + long(n));
        // Up to the pattern count's first byte the header lacks a required field.
        EXPECT_EQ(xmtest::load(cut), n > 70) << "cut at " << n;
        if (n > 70) {
            // Every cut loses something that matters, so an equal snapshot would mean that data
            // from an earlier load showed through.
            EXPECT_NE(xmtest::snapshotSong(), whole) << "cut at " << n;
        }
    }
}

TEST_F(LoadModuleTest, ModuleCutShortKeepsWhatCameBefore) {
    // Cut inside the last sample's data: everything before it is complete.
    const std::vector<uint8_t> full = xmtest::write(everyKind());
    ASSERT_TRUE(xmtest::load(full));
    // The cells and frames are copied because the second load replaces the song; references such
    // as before must not be used after it. The 4 cells are 2 rows of 2 channels.
    const std::vector<PatternCell> cells(song.patternTable[1].cells, song.patternTable[1].cells + 4);
    const Sample& before = sampleAt(1, 1);
    // Seven frames: the guard in front, the 3 real frames and the 3 guards behind.
    const std::vector<int16_t> frames(before.data() - 1, before.data() + 6);
    ASSERT_EQ(sampleAt(2, 1).data()[0], -512);

    const std::vector<uint8_t> cut(full.begin(), full.end() - 1);
    ASSERT_TRUE(xmtest::load(cut));
    EXPECT_EQ(std::memcmp(song.patternTable[1].cells, cells.data(), 4 * sizeof(PatternCell)), 0);
    const Sample& after = sampleAt(1, 1);
    EXPECT_EQ(std::vector<int16_t>(after.data() - 1, after.data() + 6), frames);
    // The length comes from the sample header, which is intact, so the sample keeps its one frame,
    // and the byte that was cut off reads as 0.
    EXPECT_EQ(sampleAt(2, 1).length, 1u);
    EXPECT_EQ(sampleAt(2, 1).data()[0], 0);
}

}  // namespace
}  // namespace player
