#include "player/loader.h"

#include <cstring>

#include "player/heap.h"
#include "player/records.h"
#include "player/source.h"

namespace player {

namespace {

constexpr uint32_t ModuleHeaderBytes = 336;
constexpr uint32_t PatternHeaderBytes = 9;
constexpr uint32_t InstrumentStartBytes = 33;
constexpr uint32_t SampleHeaderMax = 40;
constexpr uint32_t SampleFramesLimit = uint32_t(1) << 22;
constexpr uint16_t EmptyPatternRows = 64;

uint64_t budgetLeft;

// Every allocation of a load goes through here, so the whole module stays within LoadBudget.
void* allocate(uint64_t bytes) {
    if (bytes > budgetLeft) return nullptr;
    budgetLeft -= bytes;
    return AllocZeroed(size_t(bytes));
}

void read(void* destination, uint32_t count) { source.reader.read(destination, count); }

uint8_t readByte() {
    uint8_t b = 0;  // stays 0 where the module has ended
    read(&b, 1);
    return b;
}

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) { return le16(p) | uint32_t(le16(p + 2)) << 16; }

// Decodes `count` cells into zeroed records; an instrument beyond the module's becomes 0.
void decodeCells(PatternCell* cells, uint32_t count, uint8_t instruments) {
    for (uint32_t i = 0; i < count; ++i) {
        PatternCell& cell = cells[i];
        uint8_t b = readByte();
        if (b & 0x80) {
            if (b & 0x01) cell.note = readByte();
            if (b & 0x02) cell.instrument = readByte();
            if (b & 0x04) cell.volumeColumn = readByte();
            if (b & 0x08) cell.effect = readByte();
            if (b & 0x10) cell.effectParam = readByte();
        } else {
            uint8_t rest[4] = {};
            read(rest, sizeof rest);
            cell.note = b;
            cell.instrument = rest[0];
            cell.volumeColumn = rest[1];
            cell.effect = rest[2];
            cell.effectParam = rest[3];
        }
        if (cell.instrument > instruments) cell.instrument = 0;
    }
}

bool loadPatterns(uint16_t filePatterns, uint8_t instruments) {
    const uint32_t channels = uint32_t(song.channelCount);
    for (uint32_t p = 0; p < filePatterns; ++p) {
        uint8_t header[PatternHeaderBytes] = {};
        read(header, sizeof header);
        PatternEntry& pattern = song.patternTable[p];
        pattern.rows = le16(header + 5);
        pattern.packedSize = le16(header + 7);
        const uint32_t count = uint32_t(pattern.rows) * channels;
        if (count == 0) continue;  // no rows: no cells
        pattern.cells = static_cast<PatternCell*>(allocate(uint64_t(count) * sizeof(PatternCell)));
        if (pattern.cells == nullptr) return false;
        if (pattern.packedSize != 0) decodeCells(pattern.cells, count, instruments);
    }
    // Patterns the order table names but the file lacks play as empty 64-row patterns.
    for (uint32_t p = filePatterns; p < song.patternCount; ++p) {
        PatternEntry& pattern = song.patternTable[p];
        pattern.rows = EmptyPatternRows;
        pattern.cells = static_cast<PatternCell*>(
            allocate(uint64_t(EmptyPatternRows) * channels * sizeof(PatternCell)));
        if (pattern.cells == nullptr) return false;
    }
    return true;
}

// Holds the point count to the twelve stored points, and switches off a loop whose start would
// make the envelope read beyond them: the jump reads the start point and, unless it is the last
// point in use, the point after it. A sustain or loop end index is only compared with the point
// reached, so any value is harmless; a loop start beyond the points in use but among the stored
// ones is followed (the envelope then holds that point's value).
void holdEnvelope(uint8_t& points, uint8_t loopStart, uint8_t& type) {
    if (points < 2) type = 0;
    if (points > EnvelopePoints) points = EnvelopePoints;
    if (loopStart + 1 >= EnvelopePoints && loopStart != points - 1) type &= uint8_t(~EnvelopeLoop);
}

// Reads one sample header (cleared first, so a short one reads as zeros) and allocates its
// block; null when the sample is too long or the allocation fails.
Sample* loadSampleHeader(uint32_t headerSize) {
    uint8_t header[SampleHeaderMax] = {};
    read(header, headerSize);
    uint32_t length = le32(header);
    uint32_t loopStart = le32(header + 4);
    uint32_t loopLength = le32(header + 8);
    const uint8_t type = header[14];
    const uint8_t is16Bit = (type >> 4) & 1;
    if (is16Bit) {  // stored in bytes
        length /= 2;
        loopStart /= 2;
        loopLength /= 2;
    }
    if (loopStart > length) loopStart = length;
    if (uint64_t(loopStart) + loopLength > length) loopLength = length - loopStart;
    uint8_t loopType = type & 3;
    if (loopType == 0 || loopLength == 0) {
        loopStart = 0;
        loopType = 0;
        loopLength = length;
    }
    if (length >= SampleFramesLimit) return nullptr;
    auto* sample = static_cast<Sample*>(allocate(Sample::blockSize(length)));
    if (sample == nullptr) return nullptr;
    sample->length = length;
    sample->loopStart = loopStart;
    sample->loopLength = loopLength;
    sample->volume = header[12];
    sample->finetune = int8_t(header[13]);
    sample->is16Bit = is16Bit;
    sample->panning = header[15];
    sample->relativeNote = int8_t(header[16]);
    sample->packing = header[17];
    sample->loopType = loopType;
    return sample;
}

// Reads and decodes a sample's frames in place in its block, then writes its guard frames.
void loadSampleData(Sample& sample) {
    int16_t* frames = sample.data();
    auto* bytes = reinterpret_cast<uint8_t*>(frames);
    const uint32_t length = sample.length;
    if (sample.packing == 0xAD) {
        // 4-bit codes go into the last quarter of the frame area; expanding from the front, two
        // frames per code byte, never overtakes the next code.
        int8_t table[16] = {};
        read(table, sizeof table);
        const uint32_t codes = (length + 1) / 2;
        const uint8_t* in = bytes + 3 * codes;
        read(bytes + 3 * codes, codes);
        uint8_t v = 0;
        for (uint32_t i = 0; i < codes; ++i) {
            const uint8_t code = in[i];
            v = uint8_t(v + table[code & 15]);
            frames[2 * i] = int16_t(int8_t(v) * 256);
            v = uint8_t(v + table[code >> 4]);
            frames[2 * i + 1] = int16_t(int8_t(v) * 256);
        }
    } else if (sample.is16Bit) {
        read(bytes, 2 * length);
        uint16_t sum = 0;
        for (uint32_t i = 0; i < length; ++i) {
            sum = uint16_t(sum + le16(bytes + 2 * i));
            frames[i] = int16_t(sum);
        }
    } else {
        // The bytes land in the back half of the frames and are widened from the front in one
        // pass: frame i overwrites bytes 2i and 2i + 1, never one not yet read.
        const uint8_t* in = bytes + length;
        read(bytes + length, length);
        uint8_t sum = 0;
        for (uint32_t i = 0; i < length; ++i) {
            sum = uint8_t(sum + in[i]);
            frames[i] = int16_t(int8_t(sum) * 256);
        }
    }
    if (length == 0) return;
    frames[-1] = frames[0];
    // The mixer interpolates towards the frame after the one it plays: after a loop's last
    // frame that is the frame the loop continues with.
    const uint32_t end = sample.loopStart + sample.loopLength;
    if (sample.loopType == 2)
        frames[end] = frames[end - 1];
    else if (sample.loopType == 1)
        frames[end] = frames[sample.loopStart];
}

bool loadInstrument(Instrument& instrument) {
    uint8_t header[InstrumentStartBytes] = {};
    read(header, sizeof header);
    const uint32_t headerSize = le32(header);
    const uint8_t sampleCount = header[27];
    const uint32_t sampleHeaderSize = le32(header + 29);
    uint32_t rest = headerSize - InstrumentStartBytes;
    if (sampleCount != 0) {
        if (sampleHeaderSize > SampleHeaderMax || sampleCount > 16) return false;
        read(instrument.keymap, InstrumentHeaderBytes);
        rest -= InstrumentHeaderBytes;
    }
    // Negative for a header shorter than what was read (29 bytes without samples: back 4).
    source.reader.seek(int32_t(rest), true);

    instrument.fadeout = uint16_t(instrument.fadeout * 2);
    holdEnvelope(instrument.volPoints, instrument.volLoopStart, instrument.volType);
    holdEnvelope(instrument.panPoints, instrument.panLoopStart, instrument.panType);

    for (uint32_t s = 0; s < sampleCount; ++s) {
        instrument.samples[s] = loadSampleHeader(sampleHeaderSize);
        if (instrument.samples[s] == nullptr) return false;
    }
    for (uint32_t s = 0; s < sampleCount; ++s) loadSampleData(*instrument.samples[s]);
    return true;
}

}  // namespace

bool LoadModule() {
    // Nothing of a previous song survives; the fields of the song's start (tick, pending order
    // and row, elapsed time, ...) are 0 from here on.
    song = SongState{};
    budgetLeft = LoadBudget;

    uint8_t header[ModuleHeaderBytes] = {};
    read(header, sizeof header);
    source.reader.seek(int32_t(60 + le32(header + 60)), false);
    std::memcpy(&song.songLength, header + SongHeaderOffset, SongHeaderBytes);

    const uint16_t filePatterns = song.patternCount;
    if (filePatterns == 0 || song.songLength == 0 || song.songLength > 256) return false;
    uint32_t used = 0;
    for (uint32_t i = 0; i < song.songLength; ++i)
        if (song.orderTable[i] + 1u > used) used = song.orderTable[i] + 1u;
    if (used > filePatterns) song.patternCount = uint16_t(used);

    song.channelCount = song.headerChannels;
    if (song.channelCount == 0 || song.channelCount > 64) return false;
    const uint32_t channels = uint32_t(song.channelCount);
    const uint8_t instruments = uint8_t(song.instrumentCount);

    // Voices, channels, pattern table and instrument table share one zeroed block.
    const uint64_t voiceBytes = 2 * channels * sizeof(Voice);
    const uint64_t channelBytes = channels * sizeof(Channel);
    const uint64_t tableBytes = uint64_t(song.patternCount) * sizeof(PatternEntry);
    auto* block = static_cast<uint8_t*>(
        allocate(voiceBytes + channelBytes + tableBytes + instruments * sizeof(Instrument)));
    if (block == nullptr) return false;
    song.voiceArray = reinterpret_cast<Voice*>(block);
    song.channelArray = reinterpret_cast<Channel*>(block + voiceBytes);
    song.patternTable = reinterpret_cast<PatternEntry*>(block + voiceBytes + channelBytes);
    song.instrumentTable =
        reinterpret_cast<Instrument*>(block + voiceBytes + channelBytes + tableBytes);
    for (uint32_t c = 0; c < channels; ++c) {
        song.channelArray[c].voice = &song.voiceArray[2 * c];
        song.voiceArray[2 * c].increment = 1;
    }

    setTempo(song.defaultBpm);
    song.globalVolume = 64;
    song.speed = song.defaultTempo;

    if (!loadPatterns(filePatterns, instruments)) return false;
    for (uint32_t i = 0; i < instruments; ++i)
        if (!loadInstrument(song.instrumentTable[i])) return false;
    return true;
}

}  // namespace player
