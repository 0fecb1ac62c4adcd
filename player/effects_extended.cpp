// Extended effects (E), by the upper nibble x of the parameter; y is its lower nibble.
#include "player/effect_steps.h"
#include "player/effects_internal.h"

namespace player {

namespace {

uint8_t lowerNibble(const EffectContext& ctx) { return ctx.cell.effectParam & 0xF; }

void none(EffectContext&) {}

// E1y, E2y: fine portamento, 4 period units per step on the first tick, without a limit.
void finePortaUp(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    if (lowerNibble(ctx)) ch.finePortaUpMem = lowerNibble(ctx);
    ch.period = movedPeriod(ch.period, -4 * ch.finePortaUpMem);
}
void finePortaDown(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    if (lowerNibble(ctx)) ch.finePortaDownMem = lowerNibble(ctx);
    ch.period = movedPeriod(ch.period, 4 * ch.finePortaDownMem);
}

// E4y, E7y: vibrato and tremolo waveforms.
void vibratoWaveform(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    ch.waveControl = uint8_t((ch.waveControl & 0xF0) | lowerNibble(ctx));
}
void tremoloWaveform(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    ch.waveControl = uint8_t((ch.waveControl & 0x0F) | lowerNibble(ctx) << 4);
}

// E5y: the finetune of the sample record itself, so every later note of it on any channel uses
// it. The shared empty sample stays all zero.
void setFinetune(EffectContext& ctx) {
    if (&ctx.sample != &emptySample) ctx.sample.finetune = int8_t(lowerNibble(ctx));
}

// E8y: coarse panning.
void setPanning16(EffectContext& ctx) {
    ctx.channel.panning = 16 * lowerNibble(ctx);
    ctx.channel.updateFlags |= PanChanged;
}

// E9y: retrigger every y ticks.
void retrigger(EffectContext& ctx) {
    const uint8_t y = lowerNibble(ctx);
    if (y && song.tick % y == 0) ctx.channel.updateFlags |= Trigger | VolumeChanged | FreqChanged;
}

// EAy, EBy: fine volume slides through one signed memory, so EA0 and EB0 each repeat the last
// fine slide in its own direction.
void fineVolumeUp(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    if (lowerNibble(ctx)) ch.fineVolSlideMem = int8_t(-lowerNibble(ctx));
    ch.volume -= ch.fineVolSlideMem;
}
void fineVolumeDown(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    if (lowerNibble(ctx)) ch.fineVolSlideMem = int8_t(lowerNibble(ctx));
    ch.volume -= ch.fineVolSlideMem;
}

// ECy: note cut on tick y (EC0 does nothing: later ticks start at 1).
void noteCut(EffectContext& ctx) {
    if (song.tick != lowerNibble(ctx)) return;
    ctx.channel.volume = 0;
    ctx.channel.updateFlags |= VolumeChanged;
}

// EDy: note delay. The first tick undoes the cell and starts nothing; tick y starts the note.
// Until then, and after, the voice's volume and panning are left as they are.
void noteDelayFirst(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    ch.period = ctx.periodBefore;
    ch.volume = ctx.volumeBefore;
    ch.panning = ctx.panningBefore;
    ch.updateFlags = 0;
}
void noteDelayLater(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    if (song.tick != lowerNibble(ctx)) {
        ch.updateFlags = 0;
        return;
    }
    ch.volume = ctx.sample.volume;
    ch.volEnvOut = ch.volEnvOut > 9 ? 64 : 0;
    restartEnvelopes(ch);
    ch.period = ch.notePeriod;
    ch.updateFlags |= Trigger | VolumeChanged | FreqChanged;
    firstTickVolumeColumn(ctx);
}

using Handler = void (*)(EffectContext&);

constexpr Handler firstTick[16] = {
    none,             // E0
    finePortaUp,      // E1
    finePortaDown,    // E2
    none,             // E3 glissando control
    vibratoWaveform,  // E4
    setFinetune,      // E5
    patternLoop,      // E6
    tremoloWaveform,  // E7
    setPanning16,     // E8
    none,             // E9 (later ticks)
    fineVolumeUp,     // EA
    fineVolumeDown,   // EB
    none,             // EC (later ticks)
    noteDelayFirst,   // ED
    patternDelay,     // EE
    none,             // EF
};

constexpr Handler laterTick[16] = {
    none, none, none, none, none, none, none, none, none,
    retrigger,       // E9
    none, none,
    noteCut,         // EC
    noteDelayLater,  // ED
    none, none,
};

}  // namespace

void extendedFirst(EffectContext& ctx) { firstTick[ctx.cell.effectParam >> 4](ctx); }
void extendedLater(EffectContext& ctx) { laterTick[ctx.cell.effectParam >> 4](ctx); }

}  // namespace player
