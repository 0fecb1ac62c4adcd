/*
 * Turns a table of module fields into XM bytes and can load them into the player. write emits the
 * song header, then each pattern, then each instrument, filling headers at fixed offsets and
 * following them with their data. Counts and lengths are derived from the data unless a test
 * overrides them; an overridden count or data length changes only the number declared, not the
 * data written. load passes such bytes through the player's memory source.
 */
#include "support/xm_writer.h"

#include <algorithm>
#include <cstring>

#include "player/heap.h"
#include "player/loader.h"
#include "player/source.h"

namespace xmtest {

namespace {

// Stores the low byte first, so 0x0104 becomes 04 01. It overwrites in place, so both bytes must
// already exist in `out`.
void put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    put16(out, at, uint16_t(v));
    put16(out, at + 2, uint16_t(v >> 16));
}

void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Writes the first `size` bytes of `image`, padded with zeros when `size` is larger (up to a
// sane limit, so absurd declared sizes stay cheap).
void appendSized(std::vector<uint8_t>& out, const std::vector<uint8_t>& image, uint32_t size) {
    const size_t written = std::min<size_t>(size, image.size());
    out.insert(out.end(), image.begin(), image.begin() + long(written));
    // A size above 65536 gets no padding at all: only the image is written and the declared size
    // stays larger than what follows.
    if (size > written && size <= 65536) out.resize(out.size() + (size - written), 0);
}

std::vector<uint8_t> patternData(const Pattern& pattern, uint16_t channels) {
    if (pattern.raw) return *pattern.raw;
    std::vector<uint8_t> data;
    const size_t count = size_t(pattern.rows) * channels;
    for (size_t i = 0; i < count; ++i) {
        // Cells beyond rows x channels are ignored. In packed form a missing cell costs one byte,
        // so a default pattern of 64 rows with 4 channels takes 256 bytes.
        const Cell cell = i < pattern.cells.size() ? pattern.cells[i] : Cell{};
        if (pattern.unpacked)
            append(data, {cell.note, cell.instrument, cell.volumeColumn, cell.effect,
                          cell.effectParam});
        else
            append(data, packCell(cell));
    }
    return data;
}

void appendEnvelope(std::vector<uint8_t>& image, size_t at, const Envelope& envelope) {
    // Twelve points of 4 bytes fill 48 bytes, exactly the gap from the volume points at 129 to the
    // panning points at 177, and from there to the counts at 225. A thirteenth would overwrite the
    // next field.
    for (size_t i = 0; i < envelope.points.size() && i < 12; ++i) {
        put16(image, at + 4 * i, envelope.points[i].x);
        put16(image, at + 4 * i + 2, envelope.points[i].y);
    }
}

// The length declared in the sample header. An explicit `length` wins over the real data size,
// which is how a test makes the two disagree.
uint32_t sampleBytes(const SampleData& sample) {
    if (sample.length) return *sample.length;
    if (sample.raw) return uint32_t(sample.raw->size());
    return uint32_t(sample.frames.size() * ((sample.type & 0x10) ? 2 : 1));
}

std::vector<uint8_t> sampleData(const SampleData& sample) {
    if (sample.raw) return *sample.raw;
    std::vector<uint8_t> data;
    int16_t previous = 0;
    for (int16_t frame : sample.frames) {
        if (sample.type & 0x10) {
            // The difference wraps at 16 bits and is undone by a wrapping sum: from -30000 to
            // 30000 it is 60000, stored as 0xEA60, and adding that in 16 bits gives 30000 again.
            const uint16_t delta = uint16_t(frame - previous);
            append(data, {uint8_t(delta), uint8_t(delta >> 8)});
            previous = frame;
        } else {
            // Only the high byte is kept, and `previous` then holds the reduced value so that
            // rounding does not build up. For frames -3000 and 25000 the values are -12 and 97,
            // and the second delta is 109.
            const int8_t value = int8_t(frame >> 8);
            data.push_back(uint8_t(value - int8_t(previous)));
            previous = value;
        }
    }
    return data;
}

void appendInstrument(std::vector<uint8_t>& out, const Instrument& instrument) {
    // The image always has room for every field; appendSized later cuts or pads it to
    // `headerSize`. With 29 it ends right after the sample count, so the fields from offset 29 on
    // are not written.
    std::vector<uint8_t> image(263, 0);
    const uint32_t headerSize = instrument.headerSize.value_or(instrument.samples.empty() ? 29 : 263);
    const uint32_t sampleHeaderSize = instrument.sampleHeaderSize.value_or(40);
    put32(image, 0, headerSize);
    image[26] = instrument.type;
    put16(image, 27, instrument.sampleCount.value_or(uint16_t(instrument.samples.size())));
    put32(image, 29, sampleHeaderSize);
    std::copy_n(instrument.keymap.begin(), std::min<size_t>(96, instrument.keymap.size()),
                image.begin() + 33);
    appendEnvelope(image, 129, instrument.volume);
    appendEnvelope(image, 177, instrument.panning);
    image[225] = instrument.volume.count.value_or(uint8_t(instrument.volume.points.size()));
    image[226] = instrument.panning.count.value_or(uint8_t(instrument.panning.points.size()));
    image[227] = instrument.volume.sustain;
    image[228] = instrument.volume.loopStart;
    image[229] = instrument.volume.loopEnd;
    image[230] = instrument.panning.sustain;
    image[231] = instrument.panning.loopStart;
    image[232] = instrument.panning.loopEnd;
    image[233] = instrument.volume.type;
    image[234] = instrument.panning.type;
    image[235] = instrument.vibType;
    image[236] = instrument.vibSweep;
    image[237] = instrument.vibDepth;
    image[238] = instrument.vibRate;
    put16(image, 239, instrument.fadeout);
    appendSized(out, image, headerSize);

    // All sample headers come before any sample data, hence two loops over the same samples.
    for (const SampleData& sample : instrument.samples) {
        std::vector<uint8_t> header(40, 0);
        put32(header, 0, sampleBytes(sample));
        put32(header, 4, sample.loopStart);
        put32(header, 8, sample.loopLength);
        header[12] = sample.volume;
        header[13] = uint8_t(sample.finetune);
        header[14] = sample.type;
        header[15] = sample.panning;
        header[16] = uint8_t(sample.relativeNote);
        header[17] = sample.packing;
        appendSized(out, header, sampleHeaderSize);
    }
    for (const SampleData& sample : instrument.samples) append(out, sampleData(sample));
}

}  // namespace

std::vector<uint8_t> packCell(const Cell& cell) {
    const uint8_t fields[5] = {cell.note, cell.instrument, cell.volumeColumn, cell.effect,
                               cell.effectParam};
    // The form without a mask is possible only if the note's top bit is clear, because a first
    // byte with 0x80 set reads as a mask. A full cell with note 0x80 or above therefore gets the
    // mask 0x9F and all five fields.
    if (cell.note < 0x80 && std::all_of(fields, fields + 5, [](uint8_t f) { return f != 0; }))
        return std::vector<uint8_t>(fields, fields + 5);
    std::vector<uint8_t> data(1, 0x80);
    for (int i = 0; i < 5; ++i) {
        if (fields[i] != 0) {
            // Bit i announces field i, and the fields follow in that order: note 49 with effect 10
            // gives 0x89, 49, 10.
            data[0] = uint8_t(data[0] | 1 << i);
            data.push_back(fields[i]);
        }
    }
    return data;
}

std::vector<uint8_t> write(const Module& module) {
    std::vector<uint8_t> out(336, 0);
    std::memcpy(out.data(), "Extended Module: ", 17);
    std::memcpy(out.data() + 17, "test module", 11);
    out[37] = 0x1A;
    std::memcpy(out.data() + 38, "xm_writer", 9);
    put16(out, 58, module.version);
    put32(out, 60, module.headerSize);
    put16(out, 64, module.songLength.value_or(uint16_t(module.order.size())));
    put16(out, 66, module.restartPosition);
    put16(out, 68, module.channels);
    put16(out, 70, module.patternCount.value_or(uint16_t(module.patterns.size())));
    put16(out, 72, module.instrumentCount.value_or(uint16_t(module.instruments.size())));
    put16(out, 74, module.flags);
    put16(out, 76, module.tempo);
    put16(out, 78, module.bpm);
    std::copy_n(module.order.begin(), std::min<size_t>(256, module.order.size()), out.begin() + 80);
    // The header size counts from offset 60, so the usual 276 ends at 336, just after the 256
    // order entries. A smaller size cuts the order table, a larger one adds zeros up to the cap,
    // and the field at 60 keeps the uncapped value.
    out.resize(60 + size_t(std::min<uint32_t>(module.headerSize, 65536)), 0);

    for (const Pattern& pattern : module.patterns) {
        // The header stores all 16 bits of the channel count, but the cells are laid out by its
        // low byte: 0x0102 gives two cells per row.
        const std::vector<uint8_t> data = patternData(pattern, uint16_t(module.channels & 0xFF));
        std::vector<uint8_t> header(9, 0);
        put32(header, 0, pattern.headerLength);
        put16(header, 5, pattern.rows);
        put16(header, 7, pattern.packedSize.value_or(uint16_t(data.size())));
        append(out, header);
        append(out, data);
    }
    for (const Instrument& instrument : module.instruments) appendInstrument(out, instrument);
    return out;
}

bool load(const std::vector<uint8_t>& bytes) {
    if (!player::CreatePlayerHeap()) return false;
    player::UseSource(player::MemorySource, bytes.data(), bytes.size());
    if (!player::source.reader.open()) return false;
    // The result is kept so that the reader is closed whether or not the load succeeded.
    const bool loaded = player::LoadModule();
    player::source.reader.close();
    return loaded;
}

}  // namespace xmtest
