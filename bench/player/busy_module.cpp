/*
 * Builds the bytes of a synthetic XM song that keeps a player's channels, effects and instruments
 * busy. busyModule owns one generator with a fixed seed and hands it by reference to the helpers,
 * so repeated calls give the same song, and one draw more or less changes everything drawn after
 * it. The pattern cells are drawn first, effects and volume column from effectCell and notes on
 * top, then the instruments with their sample waves. xmtest::write finally turns the assembled
 * module into file bytes.
 */
#include "busy_module.h"

#include "support/xm_writer.h"

namespace benchmodule {

namespace {

struct Random {
    uint32_t state = 2024;
    uint32_t next() {
        // A linear congruential step modulo 2^32. The lowest bits of such a generator repeat
        // quickly (bit 0 just alternates), so next drops 8 of them and returns 24 bits.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // n must not be zero; the result lies in 0 to n - 1.
    uint32_t below(uint32_t n) { return next() % n; }
};

constexpr int Patterns = 12, Rows = 64, Instruments = 8;

// Effects that keep every channel busy without steering the song: arpeggio, portamentos, tone
// portamento, vibrato, tremolo, slides, panning, sample offset, fine and extended effects,
// retrig, tremor.
xmtest::Cell effectCell(Random& r) {
    static const uint8_t kinds[] = {0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9,
                                    0xA, 0xC, 0xE, 0x11, 0x19, 0x1B, 0x1D, 0x21};
    static const uint8_t extended[] = {0x1, 0x2, 0x4, 0x7, 0x9, 0xA, 0xB, 0xC, 0xD};
    xmtest::Cell cell;
    // sizeof serves as the element count because the entries are single bytes; the same holds for
    // the other two tables.
    cell.effect = kinds[r.below(sizeof kinds)];
    switch (cell.effect) {
        // Gives 0x37, 0x47, 0x57 or 0x67. The parameter has to be nonzero, as effect 0 with
        // parameter 0 means no effect.
        case 0x0: cell.effectParam = uint8_t(0x37 + 0x10 * r.below(4)); break;
        case 0x1:
        case 0x2: cell.effectParam = uint8_t(1 + r.below(8)); break;
        case 0x3: cell.effectParam = uint8_t(8 + r.below(24)); break;
        case 0x4:
        case 0x7: cell.effectParam = uint8_t(0x10 * (2 + r.below(8)) + 2 + r.below(8)); break;
        case 0x5:
        case 0x6:
        // Only one nibble is set, up or down: 0x10 to 0x30, or 0x01 to 0x03.
        case 0xA: cell.effectParam = r.below(2) ? uint8_t(0x10 * (1 + r.below(3))) : uint8_t(1 + r.below(3)); break;
        case 0x8: cell.effectParam = uint8_t(r.next()); break;
        // The offset counts in units of 256 frames, so the largest, 11 * 256 = 2816, still lies
        // inside the shortest sample of 3000 frames.
        case 0x9: cell.effectParam = uint8_t(r.below(12)); break;
        case 0xC: cell.effectParam = uint8_t(24 + r.below(41)); break;
        case 0xE:
            cell.effectParam = uint8_t(extended[r.below(sizeof extended)] << 4 | (1 + r.below(5)));
            break;
        case 0x11: cell.effectParam = r.below(2) ? 0x10 : 0x01; break;  // global volume, balanced
        case 0x19: cell.effectParam = r.below(2) ? uint8_t(0x10 * (1 + r.below(4))) : uint8_t(1 + r.below(4)); break;
        case 0x1B: cell.effectParam = uint8_t(0x10 * r.below(16) + 2 + r.below(3)); break;
        case 0x1D: cell.effectParam = uint8_t(0x10 * (2 + r.below(3)) + 1 + r.below(2)); break;
        // Of the listed kinds only 0x21 gets here; the high nibble 1 or 2 picks the direction and
        // the low one the amount.
        default: cell.effectParam = uint8_t(0x10 * (1 + r.below(2)) + 1 + r.below(15)); break;  // X
    }
    static const uint8_t columns[] = {0x00, 0x10, 0x30, 0x50, 0x62, 0x73, 0x81,
                                      0x92, 0xA4, 0xB3, 0xC8, 0xD2, 0xE3, 0xF4};
    cell.volumeColumn = columns[r.below(sizeof columns)];
    return cell;
}

// A wave with some noise, so the interpolation has something to do.
std::vector<int16_t> wave(Random& r, int frames, int period) {
    std::vector<int16_t> out;
    for (int k = 0; k < frames; ++k) {
        // The saw runs from -20000 to just below 20000 and the noise adds -1024 to 1023, so the
        // sum fits 16 bits. With period 20, k = 5 gives 5 * 40000 / 20 - 20000 = -10000.
        const int saw = (k % period) * 40000 / period - 20000;
        out.push_back(int16_t(saw + int(r.below(2048)) - 1024));
    }
    return out;
}

xmtest::Instrument instrument(Random& r, int i) {
    xmtest::Instrument ins;
    // The lower 48 notes play sample 0 and the upper 48 sample 1.
    ins.keymap.assign(96, 0);
    for (int k = 48; k < 96; ++k) ins.keymap[size_t(k)] = 1;
    ins.volume.points = {{0, 0}, {4, 64}, {12, 40}, {30, 48}, {60, 20}, {120, 0}};
    // Sustain and loop ends are indexes into points, not ticks: the loop from 2 to 3 covers ticks
    // 12 to 30.
    ins.volume.sustain = 3;
    ins.volume.loopStart = 2;
    ins.volume.loopEnd = 3;
    // Bit 1 turns the envelope on, 2 adds sustain and 4 the loop, so the instruments mix them: i =
    // 0 gives 5, 1 gives 3, 2 gives 1 and 3 gives 7.
    ins.volume.type = uint8_t(1 | (i % 2 ? 2 : 0) | (i % 3 == 0 ? 4 : 0));
    ins.panning.points = {{0, 32}, {16, 8}, {32, 56}, {48, 32}};
    ins.panning.loopStart = 0;
    ins.panning.loopEnd = 3;
    ins.panning.type = i % 4 == 3 ? 0 : 5;
    ins.vibType = uint8_t(i % 4);
    ins.vibSweep = uint8_t(i * 8);
    ins.vibDepth = uint8_t(2 + i % 5);
    ins.vibRate = uint8_t(4 + 3 * i);
    ins.fadeout = uint16_t(256 + 128 * i);
    for (int s = 0; s < 2; ++s) {
        xmtest::SampleData sample;
        // i + s decides both width and loop: even sums give 8-bit samples with a forward loop, odd
        // ones 16-bit samples that are ping-pong or unlooped.
        const bool wide = (i + s) % 2 == 1;
        const int frames = 3000 + int(r.below(6000));
        sample.frames = wave(r, frames, 20 + int(r.below(80)));
        // Forward and ping-pong loops, and one unlooped sample in four.
        const uint8_t loop = (i + s) % 4 == 3 ? 0 : uint8_t(1 + (i + s) % 2);
        sample.type = uint8_t((wide ? 0x10 : 0) | loop);
        const uint32_t unit = wide ? 2 : 1;
        // XM files store loop positions in bytes, hence the factor 2 for 16-bit samples. The loop
        // ends at about 5/6 of the sample: for 3000 frames, 1000 + 1500 = 2500.
        sample.loopStart = uint32_t(frames / 3) * unit;
        sample.loopLength = uint32_t(frames / 2) * unit;
        sample.volume = uint8_t(40 + r.below(25));
        sample.panning = uint8_t(r.next());
        sample.finetune = int8_t(int(r.below(64)) - 32);
        sample.relativeNote = int8_t(int(r.below(13)) - 6);
        ins.samples.push_back(sample);
    }
    return ins;
}

}  // namespace

std::vector<uint8_t> busyModule() {
    Random r;
    xmtest::Module m;
    m.channels = BusyChannels;
    m.order.clear();
    for (int p = 0; p < Patterns; ++p) m.order.push_back(uint8_t(p));
    m.patterns.assign(Patterns, xmtest::Pattern{});
    for (xmtest::Pattern& p : m.patterns) {
        p.rows = Rows;
        for (int row = 0; row < Rows; ++row) {
            for (int c = 0; c < BusyChannels; ++c) {
                xmtest::Cell cell = effectCell(r);
                // A new note every two to four rows on every channel, now and then a key off.
                const int every = 2 + c % 3;
                // Adding c staggers the channels: channel 1 has every = 3 and starts notes on rows
                // 2, 5, 8 and so on.
                if ((row + c) % every == 0) {
                    // 97 is the key-off note. The others, 25 to 84, reach both halves of the
                    // instruments' keymap.
                    cell.note = r.below(16) == 0 ? 97 : uint8_t(25 + r.below(60));
                    // Each channel moves on to the next instrument every 16 rows: channel 7 plays
                    // number 8 in rows 0 to 15, then (7 + 1) % 8 + 1 = 1.
                    if (cell.note != 97) cell.instrument = uint8_t(1 + (c + row / 16) % Instruments);
                }
                p.cells.push_back(cell);
            }
        }
    }
    for (int i = 0; i < Instruments; ++i) m.instruments.push_back(instrument(r, i));
    return xmtest::write(m);
}

}  // namespace benchmodule
