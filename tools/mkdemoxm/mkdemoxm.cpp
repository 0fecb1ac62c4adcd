// Writes the demo's background music: a short original XM module, 10 channels, C minor, with
// every instrument synthesised here (no sample data from anywhere else).
//   mkdemoxm OUTPUT.xm
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void putText(Bytes& b, const char* text, size_t width) {
    size_t n = std::strlen(text);
    for (size_t i = 0; i < width; ++i) b.push_back(i < n ? uint8_t(text[i]) : 0);
}

constexpr int Channels = 10;
constexpr int Rows = 64;
constexpr double Pi = 3.14159265358979323846;

// ---- Instruments -------------------------------------------------------------------------

struct Envelope {
    std::vector<std::pair<int, int>> points;  // (tick, value 0..64)
    int sustain = -1;                         // point index, -1: none
};

struct Instrument {
    const char* name;
    std::vector<int16_t> frames;
    int loopStart = 0, loopLength = 0;  // frames; length 0: no loop
    int volume = 64;
    int relativeNote = 0;
    Envelope envelope;
    int fadeout = 0;
    int vibDepth = 0, vibRate = 0;
};

// One cycle of `cycle` frames, looped; `shape` gives the value for a phase 0..1.
template <class Shape>
Instrument cycleInstrument(const char* name, int cycle, int relativeNote, Shape shape) {
    Instrument ins{name, {}, 0, cycle, 64, relativeNote, {}, 0, 0, 0};
    for (int i = 0; i < cycle; ++i) ins.frames.push_back(int16_t(shape(double(i) / cycle) * 24000));
    return ins;
}

// Percussion sampled at 4 x 8363 Hz and played two octaves up, so C-4 gives the original speed.
constexpr double DrumRate = 33452;

Instrument kick() {
    Instrument ins{"kick", {}, 0, 0, 64, 24, {}, 0, 0, 0};
    double phase = 0;
    for (int i = 0; i < int(DrumRate * 0.3); ++i) {
        double t = i / DrumRate;
        phase += 2 * Pi * (45 + 110 * std::exp(-t * 30)) / DrumRate;
        ins.frames.push_back(int16_t(std::sin(phase) * std::exp(-t * 9) * 30000));
    }
    return ins;
}

Instrument noiseBurst(const char* name, double seconds, double decay, double tone, int volume) {
    Instrument ins{name, {}, 0, 0, volume, 24, {}, 0, 0, 0};
    uint32_t state = 2463534242u;
    double low = 0;
    for (int i = 0; i < int(DrumRate * seconds); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        double white = double(int32_t(state)) / 2147483648.0;
        low += (white - low) * 0.35;
        double t = i / DrumRate;
        // A snare mixes a short tone into its noise; a hi-hat is high-passed noise only.
        double v = tone > 0 ? 0.6 * low + 0.5 * std::sin(2 * Pi * tone * t) * std::exp(-t * 25)
                            : white - low;
        ins.frames.push_back(int16_t(v * std::exp(-t * decay) * 26000));
    }
    return ins;
}

std::vector<Instrument> instruments() {
    std::vector<Instrument> list;
    list.push_back(kick());                                        // 1
    list.push_back(noiseBurst("snare", 0.25, 14, 185, 52));        // 2
    list.push_back(noiseBurst("hihat", 0.08, 45, 0, 36));          // 3
    // 4: bass, a softened saw; 64-frame cycle, one octave up to sound at the written pitch.
    Instrument bass = cycleInstrument("bass", 64, 12, [](double p) {
        double v = 0;
        for (int k = 1; k <= 6; ++k) v += std::sin(2 * Pi * k * p) / k;
        return v * 0.55;
    });
    bass.envelope = {{{0, 64}, {6, 48}, {40, 36}}, 2};
    bass.fadeout = 1200;
    list.push_back(bass);
    // 5: pad, two slightly different sines give a slow beat against the other chord notes.
    Instrument pad = cycleInstrument("pad", 64, 12, [](double p) {
        return 0.7 * std::sin(2 * Pi * p) + 0.2 * std::sin(4 * Pi * p) + 0.1 * std::sin(6 * Pi * p);
    });
    pad.volume = 30;
    pad.envelope = {{{0, 0}, {24, 64}, {48, 52}}, 2};
    pad.fadeout = 300;
    pad.vibDepth = 2;
    pad.vibRate = 6;
    list.push_back(pad);
    // 6: lead, a pulse wave of 30 % width, rounded a little.
    Instrument lead = cycleInstrument("lead", 64, 12, [](double p) {
        double v = 0;
        for (int k = 1; k <= 9; ++k) v += std::sin(Pi * k * 0.3) * std::cos(2 * Pi * k * p) / k;
        return v * 0.9;
    });
    lead.volume = 44;
    lead.envelope = {{{0, 64}, {10, 50}, {60, 40}}, 2};
    lead.fadeout = 900;
    list.push_back(lead);
    // 7: bell for the arpeggio: a sine with an inharmonic partial.
    Instrument bell = cycleInstrument("bell", 64, 12, [](double p) {
        return 0.75 * std::sin(2 * Pi * p) + 0.25 * std::sin(2 * Pi * 3 * p);
    });
    bell.volume = 24;
    bell.envelope = {{{0, 64}, {30, 20}, {90, 0}}, -1};
    list.push_back(bell);
    return list;
}

void writeInstrument(Bytes& out, const Instrument& ins) {
    put32(out, 263);  // header size: 29 + 4 + 208 + 22 reserved
    putText(out, ins.name, 22);
    out.push_back(0);  // type
    put16(out, 1);     // samples
    put32(out, 40);    // sample header size
    for (int i = 0; i < 96; ++i) out.push_back(0);  // every note plays sample 0
    for (int i = 0; i < 12; ++i) {
        bool used = size_t(i) < ins.envelope.points.size();
        put16(out, used ? ins.envelope.points[i].first : 0);
        put16(out, used ? ins.envelope.points[i].second : 0);
    }
    for (int i = 0; i < 12; ++i) put32(out, 0);  // panning envelope
    const int points = int(ins.envelope.points.size());
    out.push_back(uint8_t(points));
    out.push_back(0);
    out.push_back(uint8_t(ins.envelope.sustain < 0 ? 0 : ins.envelope.sustain));
    out.push_back(0);  // volume loop start, end
    out.push_back(0);
    out.push_back(0);  // panning sustain, loop start, end
    out.push_back(0);
    out.push_back(0);
    out.push_back(uint8_t(points >= 2 ? 1 | (ins.envelope.sustain >= 0 ? 2 : 0) : 0));
    out.push_back(0);                     // panning type
    out.push_back(0);                     // vibrato: sine
    out.push_back(0);                     // sweep
    out.push_back(uint8_t(ins.vibDepth));
    out.push_back(uint8_t(ins.vibRate));
    put16(out, uint32_t(ins.fadeout));
    for (int i = 0; i < 22; ++i) out.push_back(0);

    // One 16-bit sample; lengths in bytes.
    const uint32_t length = uint32_t(ins.frames.size());
    put32(out, length * 2);
    put32(out, uint32_t(ins.loopStart) * 2);
    put32(out, uint32_t(ins.loopLength) * 2);
    out.push_back(uint8_t(ins.volume));
    out.push_back(0);                                         // finetune
    out.push_back(uint8_t(0x10 | (ins.loopLength ? 1 : 0)));  // 16-bit, forward loop
    out.push_back(128);                                       // panning
    out.push_back(uint8_t(int8_t(ins.relativeNote)));
    out.push_back(0);
    putText(out, ins.name, 22);
    int16_t previous = 0;
    for (int16_t frame : ins.frames) {
        put16(out, uint16_t(int16_t(frame - previous)));
        previous = frame;
    }
}

// ---- Patterns ----------------------------------------------------------------------------

struct Cell {
    uint8_t note = 0, instrument = 0, volume = 0, effect = 0, param = 0;
};
using Pattern = std::vector<Cell>;  // Rows x Channels

enum Ch { Kick, Snare, Hat, Bass, Pad1, Pad2, Pad3, Lead, Echo, Arp };
enum Ins { IKick = 1, ISnare, IHat, IBass, IPad, ILead, IBell };
constexpr uint8_t KeyOff = 97;

// Notes by name: "C-4", "D#3", ...; XM numbers C-0 as 1.
uint8_t note(const char* name) {
    static const char* names[] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                  "F#", "G-", "G#", "A-", "A#", "B-"};
    for (int i = 0; i < 12; ++i)
        if (std::strncmp(name, names[i], 2) == 0) return uint8_t(1 + i + 12 * (name[2] - '0'));
    return 0;
}

Cell& at(Pattern& p, int row, int channel) { return p[size_t(row) * Channels + size_t(channel)]; }

void play(Pattern& p, int row, int channel, const char* name, int instrument, int volume = -1) {
    Cell& c = at(p, row, channel);
    c.note = note(name);
    c.instrument = uint8_t(instrument);
    if (volume >= 0) c.volume = uint8_t(0x10 + volume);
}

struct Chord {
    const char* root;     // bass note
    const char* tones[3]; // pad notes
    uint8_t arpeggio;     // effect 0 parameter from the root
};
// C minor: Cm, Ab, Eb, Bb; one chord a bar of 16 rows.
const Chord chords[4] = {{"C-2", {"C-4", "D#4", "G-4"}, 0x37},
                         {"G#1", {"C-4", "D#4", "G#3"}, 0x47},
                         {"D#2", {"D#4", "G-4", "A#3"}, 0x47},
                         {"A#1", {"D-4", "F-4", "A#3"}, 0x47}};

void drums(Pattern& p, bool full) {
    for (int bar = 0; bar < 4; ++bar) {
        int r = bar * 16;
        play(p, r, Kick, "C-4", IKick);
        play(p, r + 8, Kick, "C-4", IKick);
        if (full && bar % 2 == 1) play(p, r + 14, Kick, "C-4", IKick, 40);
        if (full) {
            play(p, r + 4, Snare, "C-4", ISnare);
            play(p, r + 12, Snare, "C-4", ISnare);
        }
        for (int h = 0; h < 16; h += 2) play(p, r + h, Hat, "C-4", IHat, h % 4 == 0 ? 40 : 22);
    }
}

void harmony(Pattern& p) {
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = chords[bar];
        int r = bar * 16;
        for (int i = 0; i < 3; ++i) play(p, r, Pad1 + i, c.tones[i], IPad);
        std::string octave = c.root;
        octave[2] = char(octave[2] + 1);
        for (int e = 0; e < 16; e += 2) {
            play(p, r + e, Bass, e % 4 == 2 ? octave.c_str() : c.root, IBass);
            if (e % 4 == 0) at(p, r + e + 1, Bass).note = KeyOff;
        }
    }
}

// The lead line and its echo three rows later, quieter, on its own channel.
void melody(Pattern& p, const std::vector<std::pair<int, const char*>>& line) {
    for (const auto& [row, name] : line) {
        if (std::strcmp(name, "off") == 0) {
            at(p, row, Lead).note = KeyOff;
            if (row + 3 < Rows) at(p, row + 3, Echo).note = KeyOff;
            continue;
        }
        play(p, row, Lead, name, ILead);
        at(p, row, Lead).effect = 4;  // vibrato, slow and shallow
        at(p, row, Lead).param = 0x42;
        if (row + 3 < Rows) play(p, row + 3, Echo, name, ILead, 18);
    }
    // Keep the vibrato on the held rows after each note.
    for (int r = 1; r < Rows; ++r)
        if (at(p, r, Lead).note == 0 && at(p, r - 1, Lead).effect == 4) {
            at(p, r, Lead).effect = 4;
            at(p, r, Lead).param = 0;
        }
}

void arpeggio(Pattern& p) {
    for (int bar = 0; bar < 4; ++bar) {
        std::string root = chords[bar].root;
        root[2] = char(root[2] + 3);
        for (int r = bar * 16; r < bar * 16 + 16; r += 4) {
            play(p, r, Arp, root.c_str(), IBell);
            for (int k = 0; k < 4; ++k) {
                at(p, r + k, Arp).effect = 0;
                at(p, r + k, Arp).param = chords[bar].arpeggio;
            }
        }
    }
}

std::vector<Pattern> patterns() {
    std::vector<Pattern> list(3, Pattern(size_t(Rows) * Channels));
    // 0: intro, bass, pads and hats.
    drums(list[0], false);
    harmony(list[0]);
    // 1: the theme.
    drums(list[1], true);
    harmony(list[1]);
    melody(list[1], {{0, "G-5"}, {6, "D#5"}, {8, "C-5"}, {12, "D#5"}, {16, "G#5"}, {22, "G-5"},
                     {24, "D#5"}, {28, "C-5"}, {32, "A#4"}, {36, "D#5"}, {40, "G-5"}, {46, "A#5"},
                     {48, "A#5"}, {52, "G#5"}, {56, "G-5"}, {60, "off"}});
    // 2: the answer, with the arpeggio.
    drums(list[2], true);
    harmony(list[2]);
    arpeggio(list[2]);
    melody(list[2], {{0, "C-6"}, {4, "A#5"}, {8, "G-5"}, {14, "D#5"}, {16, "C-5"}, {20, "D#5"},
                     {24, "G#5"}, {30, "off"}, {32, "G-5"}, {34, "G#5"}, {36, "A#5"}, {40, "D#6"},
                     {48, "D-6"}, {52, "A#5"}, {56, "F-5"}, {62, "off"}});
    return list;
}

// Packed cells: a flag byte with bit 7 set, then only the fields that are not 0.
void writePattern(Bytes& out, const Pattern& p) {
    Bytes data;
    for (const Cell& c : p) {
        const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.param};
        uint8_t flags = 0x80;
        for (int i = 0; i < 5; ++i)
            if (fields[i] != 0) flags |= uint8_t(1 << i);
        data.push_back(flags);
        for (int i = 0; i < 5; ++i)
            if (fields[i] != 0) data.push_back(fields[i]);
    }
    put32(out, 9);
    out.push_back(0);
    put16(out, Rows);
    put16(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

Bytes module() {
    const std::vector<Instrument> ins = instruments();
    const std::vector<Pattern> pats = patterns();
    const uint8_t order[] = {0, 1, 2, 1, 2};
    Bytes out;
    putText(out, "Extended Module: ", 17);
    putText(out, "selfpatch demo", 20);
    out.push_back(0x1A);
    putText(out, "mkdemoxm", 20);
    put16(out, 0x0104);
    put32(out, 276);
    put16(out, sizeof order);
    put16(out, 1);  // restart at the theme
    put16(out, Channels);
    put16(out, uint32_t(pats.size()));
    put16(out, uint32_t(ins.size()));
    put16(out, 1);    // linear frequencies
    put16(out, 6);    // ticks per row
    put16(out, 125);  // BPM
    for (size_t i = 0; i < 256; ++i) out.push_back(i < sizeof order ? order[i] : 0);
    for (const Pattern& p : pats) writePattern(out, p);
    for (const Instrument& i : ins) writeInstrument(out, i);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdemoxm OUTPUT.xm\n");
        return 2;
    }
    const Bytes bytes = module();
    std::FILE* f = std::fopen(argv[1], "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
        std::fclose(f) != 0) {
        std::fprintf(stderr, "mkdemoxm: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
