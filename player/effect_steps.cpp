/*
 * Advances a Channel's effect state by one step per call. Vibrato and tremolo write offsets
 * (periodDelta, volumeDelta) and leave the base values alone, while tone portamento and volume
 * slides change period and volume themselves. The step functions raise the update flag for what
 * they touch; volumes are not clamped here.
 */
#include "player/effect_steps.h"

#include "player/fmath.h"

namespace player {

namespace {

// The wave of vibrato and tremolo at phase q (0..63), amplitude 127, by the two low bits of a
// waveform nibble: 0 sine, 1 ramp, 2 and 3 square.
int32_t waveValue(uint8_t waveform, uint8_t q) {
    switch (waveform & 3) {
    case 0:
        return roundedSine<64, 127>(q);
    case 1:
        // Falls from 0 to -124 at q = 31, jumps to 127 at q = 32, then falls to 3 at q = 63.
        return q < 32 ? -4 * q : 255 - 4 * q;
    default:
        return q < 32 ? 127 : -127;
    }
}

// Advances a 0..63 phase by `speed` and returns the phase before the advance.
uint8_t advancePhase(uint8_t& pos, uint8_t speed) {
    const uint8_t q = pos & 63;
    // Wraps at 64: phase 60 with speed 8 moves to 4, and 60 is returned.
    pos = uint8_t((q + speed) & 63);
    return q;
}

// A waveform nibble with bit 2 or bit 3 set keeps its phase over a new instrument or note.
bool keepsPhase(uint8_t waveform) { return (waveform & 0xC) != 0; }

constexpr int32_t PeriodLimit = 1 << 30;

}  // namespace

void vibratoStep(Channel& ch) {
    const uint8_t q = advancePhase(ch.vibratoPos, ch.vibratoSpeed);
    // At depth 15 the peaks 127 and -127 give 29 and -30, as the shift rounds down.
    ch.periodDelta = (ch.vibratoDepth * waveValue(ch.waveControl & 0xF, q)) >> 6;
    ch.updateFlags |= FreqChanged;
}

void tremoloStep(Channel& ch) {
    const uint8_t q = advancePhase(ch.tremoloPos, ch.tremoloSpeed);
    // One bit less shift than vibrato, so depth 15 peaks at 59 and -60.
    ch.volumeDelta = (ch.tremoloDepth * waveValue(ch.waveControl >> 4, q)) >> 5;
    ch.updateFlags |= VolumeChanged;
}

void tremorStep(Channel& ch) {
    ch.updateFlags |= VolumeChanged;
    const int c = ch.tremorCounter;
    if (c > ch.tremorOn) ch.volumeDelta = -ch.volume;
    // The counter runs from 0 to tremorOn + tremorOff + 1: with 2 and 1, counts 0 to 2 sound, 3
    // and 4 are silent, then it restarts.
    ch.tremorCounter = c <= ch.tremorOn + ch.tremorOff ? uint8_t(c + 1) : 0;
}

void tonePortaStep(Channel& ch) {
    ch.updateFlags |= FreqChanged;
    const int32_t d = 4 * ch.tonePortaSpeed;
    if (ch.period > ch.portaTarget) {
        // A remainder of d or less lands exactly on the target: from 1010 toward 1000 at speed 4
        // (d = 16), period becomes 1000.
        ch.period = ch.period - ch.portaTarget > d ? ch.period - d : ch.portaTarget;
    } else {
        ch.period = ch.portaTarget - ch.period > d ? ch.period + d : ch.portaTarget;
    }
}

void volumeSlide(Channel& ch) {
    const uint8_t up = ch.volSlideMem >> 4, down = ch.volSlideMem & 0xF;
    ch.volume += up ? up : -down;
    ch.updateFlags |= VolumeChanged;
}

int32_t movedPeriod(int32_t period, int32_t delta) {
    // Added in 64 bits, so the sum cannot overflow before it is clamped.
    const int64_t p = int64_t(period) + delta;
    return p > PeriodLimit ? PeriodLimit : p < -PeriodLimit ? -PeriodLimit : int32_t(p);
}

// Mode 8 falls to the default and keeps v. From 64, mode 6 gives 42 and mode 14 gives 96.
int32_t retrigVolume(uint8_t mode, int32_t v) {
    switch (mode) {
    case 1: return v - 1;
    case 2: return v - 2;
    case 3: return v - 4;
    case 4: return v - 8;
    case 5: return v - 16;
    case 6: return 2 * v / 3;
    case 7: return v >> 1;
    case 9: return v + 1;
    case 10: return v + 2;
    case 11: return v + 4;
    case 12: return v + 8;
    case 13: return v + 16;
    case 14: return (3 * v) >> 1;
    case 15: return 2 * v;
    default: return v;
    }
}

void restartEnvelopes(Channel& ch) {
    ch.fadeout = 65536;
    ch.volEnvTick = ch.volEnvPoint = ch.volEnvSlope = 0;
    ch.panEnvTick = ch.panEnvPoint = ch.panEnvSlope = 0;
    ch.autoVibSweep = ch.autoVibPos = 0;
    ch.keyOff = ch.volEnvDone = ch.panEnvDone = 0;
    // The low nibble governs vibrato and the high one tremolo: 0x40 resets vibratoPos but keeps
    // tremoloPos.
    if (!keepsPhase(ch.waveControl & 0xF)) ch.vibratoPos = 0;
    if (!keepsPhase(ch.waveControl >> 4)) ch.tremoloPos = 0;
}

}  // namespace player
