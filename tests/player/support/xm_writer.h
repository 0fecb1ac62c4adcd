// A small XM module writer for tests: a module is a table of fields with defaults that make a
// valid module, so a test sets only what it is about. Every field the loader reads can be
// overridden, including sizes and counts that disagree with the data that follows.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace xmtest {

struct Cell {
    uint8_t note = 0, instrument = 0, volumeColumn = 0, effect = 0, effectParam = 0;
};

struct Pattern {
    uint16_t rows = 64;
    // rows x channels cells, row after row; missing cells are empty. Written packed (only the
    // fields that are not 0, behind a 0x80 mask byte; all five raw when all are set) unless
    // `unpacked`.
    std::vector<Cell> cells;
    bool unpacked = false;
    // When set, written as the pattern data instead of `cells`.
    std::optional<std::vector<uint8_t>> raw;
    std::optional<uint16_t> packedSize;  // default: the size of the data written
    uint32_t headerLength = 9;
};

struct EnvelopePoint {
    uint16_t x = 0, y = 0;
};

struct Envelope {
    std::vector<EnvelopePoint> points;       // up to 12 are written
    std::optional<uint8_t> count;            // default: points.size()
    uint8_t sustain = 0, loopStart = 0, loopEnd = 0, type = 0;
};

struct SampleData {
    // Header fields. Lengths default to what `frames` or `raw` hold, in bytes as stored (twice
    // the frame count for 16-bit data).
    std::optional<uint32_t> length;
    uint32_t loopStart = 0, loopLength = 0;  // bytes as stored
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t type = 0;  // bits 0-1 loop type, bit 4 16-bit
    uint8_t panning = 128;
    int8_t relativeNote = 0;
    uint8_t packing = 0;  // 0xAD: 4-bit delta-table packing
    // PCM frames, delta-encoded as 8-bit (frame >> 8) or 16-bit by the type's bit 4.
    std::vector<int16_t> frames;
    // When set, written as the data instead of `frames` (e.g. a 0xAD table and codes).
    std::optional<std::vector<uint8_t>> raw;
};

struct Instrument {
    // Default: 263 with samples (33 + 208 + 22 reserved bytes), 29 without; exactly this many
    // header bytes are written.
    std::optional<uint32_t> headerSize;
    uint8_t type = 0;
    std::optional<uint16_t> sampleCount;       // default: samples.size()
    std::optional<uint32_t> sampleHeaderSize;  // default 40; this many header bytes per sample
    std::vector<uint8_t> keymap;               // up to 96 entries; the rest 0
    Envelope volume, panning;
    uint8_t vibType = 0, vibSweep = 0, vibDepth = 0, vibRate = 0;
    uint16_t fadeout = 0;
    std::vector<SampleData> samples;
};

struct Module {
    uint32_t headerSize = 276;  // 20 + 256, the usual value
    uint16_t version = 0x0104;
    std::optional<uint16_t> songLength;       // default: order.size()
    uint16_t restartPosition = 0;
    uint16_t channels = 4;
    std::optional<uint16_t> patternCount;     // default: patterns.size()
    std::optional<uint16_t> instrumentCount;  // default: instruments.size()
    uint16_t flags = 1;                       // linear frequencies
    uint16_t tempo = 6;
    uint16_t bpm = 125;
    std::vector<uint8_t> order = {0};  // up to 256 entries; the rest 0
    std::vector<Pattern> patterns = {Pattern{}};
    std::vector<Instrument> instruments;
};

// The module's bytes as a tracker would store them.
std::vector<uint8_t> write(const Module& module);

// Cell data for one cell as a packed or unpacked pattern stores it.
std::vector<uint8_t> packCell(const Cell& cell);

// Loads bytes through the memory source into a fresh PlayerHeap (open, LoadModule, close);
// the heap stays until the next load or DestroyPlayerHeap. The bytes may go afterwards.
bool load(const std::vector<uint8_t>& bytes);
inline bool load(const Module& module) { return load(write(module)); }

}  // namespace xmtest
