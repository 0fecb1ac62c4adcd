// Steps that several effects share, and the channel resets of a new instrument or a delayed
// note start.
#pragma once
#include "player/records.h"

namespace player {

// Vibrato: periodDelta from the current phase, then the phase moves on by vibratoSpeed.
void vibratoStep(Channel& ch);
// Tremolo: volumeDelta from the current phase, then the phase moves on by tremoloSpeed.
void tremoloStep(Channel& ch);
// Tremor: sounds for tremorOn + 1 ticks, then silent for tremorOff + 1 ticks, in turn.
void tremorStep(Channel& ch);
// Tone portamento: period moves 4 x tonePortaSpeed toward portaTarget, without passing it.
void tonePortaStep(Channel& ch);
// Volume slide from volSlideMem: up by its upper nibble, else down by its lower nibble.
void volumeSlide(Channel& ch);

// period + delta, kept far inside the 32-bit range (the frequency floor takes over long before).
int32_t movedPeriod(int32_t period, int32_t delta);

// The new volume of a multi retrig with volume mode `mode` (1..15) from volume v.
int32_t retrigVolume(uint8_t mode, int32_t v);

// Envelopes, fade-out counters and auto-vibrato back to their start, and the vibrato and
// tremolo phases reset unless their waveform asks to keep them; shared by the instrument reset
// of a row and the delayed start of a note.
void restartEnvelopes(Channel& ch);

}  // namespace player
