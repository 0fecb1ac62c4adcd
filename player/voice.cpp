#include "player/voice.h"

#include "player/fmath.h"

namespace player {

namespace {

constexpr int64_t MinFrequency = 100, MaxFrequency = 768000;

int32_t clampInt(int64_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : int32_t(v);
}

int32_t saturate32(int64_t v) { return clampInt(v, INT32_MIN, INT32_MAX); }

// Auto-vibrato wave, amplitude 64, phase 0..255.
int32_t autoVibratoWave(uint8_t type, int32_t q) {
    switch (type) {
        case 0: return roundedSine<256, 64>(q);
        case 1: return q < 128 ? 64 : -64;
        case 2: return q < 128 ? (-q) >> 1 : (256 - q) >> 1;
        default: return q <= 128 ? q >> 1 : (q - 256) >> 1;
    }
}

void applyAutoVibrato(Channel& ch, const Instrument& ins) {
    const int32_t q = ch.autoVibPos & 255;
    // Without depth the wave (a sine for type 0) need not be computed: a is 0 whatever it is.
    int64_t a = ins.vibDepth == 0 ? 0 : int64_t(ins.vibDepth) * autoVibratoWave(ins.vibType, q);
    if (ins.vibSweep != 0) a = a * ch.autoVibSweep / ins.vibSweep;
    ch.periodDelta = saturate32(int64_t(ch.periodDelta) + (a >> 6));
    if (ch.autoVibSweep < ins.vibSweep) ch.autoVibSweep += 1;
    else ch.autoVibSweep = ins.vibSweep;
    ch.autoVibPos = (q + ins.vibRate) & 255;
    ch.updateFlags |= FreqChanged;
}

void trigger(Channel& ch, Sample& sample) {
    Voice* v = ch.voice;
    if (v->sample) {
        // The pair is voices 2i and 2i + 1 of the array.
        Voice* partner = song.voiceArray + ((v - song.voiceArray) ^ 1);
        copySettings(*partner, *v);
        v->finalVolume = v->gainRight = v->gainLeft = 0;
        ch.voice = v = partner;
    }
    v->sample = &sample;
    v->positionFrac = 0;
    v->currentRight = v->currentLeft = 0;
    v->rampFramesLeft = 0;
    v->backward = 0;
    v->position = uint32_t(v->startOffset);
    v->startOffset = 0;
}

void setGains(Voice& v) {
    v.gainRight = int32_t(int64_t(v.finalVolume) * v.finalPan / 255);
    v.gainLeft = int32_t(int64_t(v.finalVolume) * (255 - v.finalPan) / 255);
}

void updateVolume(Channel& ch) {
    const int32_t v = clampInt(int64_t(ch.volume) + ch.volumeDelta, 0, 64);
    const double product = double(v) * double(ch.volEnvOut) * double(ch.fadeout) *
                           double(song.globalVolume) * 255.0 / 34359738368.0;  // 2^35
    ch.voice->finalVolume = saturate32(roundNearest(product));
    setGains(*ch.voice);
}

void updatePanning(Channel& ch) {
    const int64_t centre = int64_t(ch.panning) - 128;
    const int64_t r = (128 - (centre < 0 ? -centre : centre)) >> 5;
    ch.voice->finalPan = clampInt(ch.panning + (int64_t(ch.panEnvOut) - 32) * r, 0, 255);
    setGains(*ch.voice);
}

// The sample frequency for a period, limited to the mixer's range (MinFrequency for any other).
int64_t heldFrequency(int64_t f) { return f < MinFrequency || f > MaxFrequency ? MinFrequency : f; }

int64_t linearFrequency(int64_t exponent) {
    const double f = 8363.0 * pow2(double(exponent) / 768.0);
    return heldFrequency(f < double(MaxFrequency) + 0.5 ? roundNearest(f) : MaxFrequency + 1);
}

// Linear frequencies by their exponent's numerator (4608 - period + periodDelta), each computed
// once: pow2 was the costliest step of a tick, and a song plays the same few hundred numerators
// again and again. 0 is no entry yet (every held frequency is at least MinFrequency). The
// numerators of notes 0..95 with small slides and vibrato lie within; others are computed each
// time.
constexpr int64_t TableLowest = -4096;
uint32_t linearFrequencyTable[8192];

int64_t frequencyOf(int64_t period, int64_t periodDelta) {
    if (!(song.flags & LinearFrequencies)) return heldFrequency(14317056 / (period + periodDelta));
    const int64_t exponent = 4608 - period + periodDelta;
    const uint64_t slot = uint64_t(exponent - TableLowest);
    if (slot >= sizeof linearFrequencyTable / sizeof linearFrequencyTable[0])
        return linearFrequency(exponent);
    uint32_t& known = linearFrequencyTable[slot];
    if (known == 0) known = uint32_t(linearFrequency(exponent));
    return known;
}

void updateIncrement(Channel& ch) {
    const int64_t period = int64_t(ch.period) + ch.periodDelta;
    if (period == 0) return;
    const int64_t f = frequencyOf(ch.period, ch.periodDelta);
    Voice& v = *ch.voice;
    v.increment = uint32_t(f / OutputRate);
    v.incrementFrac = uint32_t((uint64_t(f % OutputRate) << 32) / OutputRate);
}

// 13.375 * 2^((132 - k) / 12): the Amiga period of semitone k.
int64_t amigaPeriod(int64_t k) {
    return saturate32(roundNearest(13.375 * pow2(double(132 - k) / 12.0)));
}

}  // namespace

void finalizeVoice(Channel& ch, Sample& sample, const Instrument& ins) {
    applyAutoVibrato(ch, ins);
    if (ch.updateFlags & Trigger) trigger(ch, sample);
    ch.volume = clampInt(ch.volume, 0, 64);
    if (ch.updateFlags & VolumeChanged) updateVolume(ch);
    if (ch.updateFlags & PanChanged) updatePanning(ch);
    if (ch.updateFlags & FreqChanged) updateIncrement(ch);
}

int32_t periodForNote(int realNote, const Sample& sample) {
    const int64_t n = realNote;
    const int64_t f = sample.finetune;
    if (song.flags & LinearFrequencies) return saturate32(7680 - 64 * n - f / 2);
    const int64_t p = amigaPeriod(n);
    if (f == 0) return saturate32(p);
    const int64_t neighbour = amigaPeriod(f > 0 ? n + 1 : n - 1);
    const int64_t magnitude = f < 0 ? -f : f;
    return saturate32(p + magnitude * (neighbour - p) / 128);
}

}  // namespace player
