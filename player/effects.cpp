// The handler tables of the pattern effects, indexed by effect number, and the effects that
// act on pitch, volume and panning. Extended effects (E) are in effects_extended.cpp, those that
// steer the song in effects_song.cpp.
#include "player/effects.h"

#include "player/effect_steps.h"
#include "player/effects_internal.h"
#include "player/voice.h"

namespace player {

namespace {

uint8_t upper(const EffectContext& ctx) { return ctx.cell.effectParam >> 4; }
uint8_t lower(const EffectContext& ctx) { return ctx.cell.effectParam & 0xF; }

// Stores a memory parameter; zero repeats the last one.
void remember(uint8_t& memory, uint8_t value) {
    if (value) memory = value;
}

void none(EffectContext&) {}

// 0: arpeggio, later ticks only: base note, +x, +y semitones by the tick mod 3.
void arpeggioLater(EffectContext& ctx) {
    const uint8_t p = ctx.cell.effectParam;
    if (!p) return;
    Channel& ch = ctx.channel;
    const int phase = song.tick % 3;
    const int semitones = phase == 0 ? 0 : phase == 1 ? p >> 4 : p & 0xF;
    if (song.flags & LinearFrequencies) {
        ch.periodDelta = 64 * semitones;
    } else {
        ch.periodDelta = periodForNote(ch.realNote + semitones, ctx.sample) -
                         periodForNote(ch.realNote, ctx.sample);
    }
    ch.updateFlags |= FreqChanged;
}

// 1, 2: portamento up and down.
void portaUpFirst(EffectContext& ctx) { remember(ctx.channel.portaUpMem, ctx.cell.effectParam); }
void portaUpLater(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    ch.period = movedPeriod(ch.period, -4 * ch.portaUpMem);
    if (ch.period < 56) ch.period = 56;
    ch.periodDelta = 0;
    ch.updateFlags |= FreqChanged;
}
void portaDownFirst(EffectContext& ctx) {
    remember(ctx.channel.portaDownMem, ctx.cell.effectParam);
}
void portaDownLater(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    ch.period = movedPeriod(ch.period, 4 * ch.portaDownMem);
    ch.periodDelta = 0;
    ch.updateFlags |= FreqChanged;
}

// 3, 5: tone portamento slides toward the new note instead of starting it.
void aimTonePorta(Channel& ch) {
    ch.portaTarget = ch.notePeriod;
    ch.updateFlags &= uint8_t(~Trigger);
}
void tonePortaFirst(EffectContext& ctx) {
    remember(ctx.channel.tonePortaSpeed, ctx.cell.effectParam);
    aimTonePorta(ctx.channel);
}
void tonePortaLater(EffectContext& ctx) { tonePortaStep(ctx.channel); }
void tonePortaVolSlideFirst(EffectContext& ctx) {
    remember(ctx.channel.volSlideMem, ctx.cell.effectParam);
    aimTonePorta(ctx.channel);
}
void tonePortaVolSlideLater(EffectContext& ctx) {
    tonePortaStep(ctx.channel);
    volumeSlide(ctx.channel);
}

// 4, 6: vibrato, also on the first tick.
void vibratoFirst(EffectContext& ctx) {
    remember(ctx.channel.vibratoSpeed, upper(ctx));
    remember(ctx.channel.vibratoDepth, lower(ctx));
    vibratoStep(ctx.channel);
}
void vibratoLater(EffectContext& ctx) { vibratoStep(ctx.channel); }
void vibratoVolSlideFirst(EffectContext& ctx) {
    remember(ctx.channel.volSlideMem, ctx.cell.effectParam);
    vibratoStep(ctx.channel);
}
void vibratoVolSlideLater(EffectContext& ctx) {
    vibratoStep(ctx.channel);
    volumeSlide(ctx.channel);
}

// 7: tremolo, later ticks only.
void tremoloFirst(EffectContext& ctx) {
    remember(ctx.channel.tremoloSpeed, upper(ctx));
    remember(ctx.channel.tremoloDepth, lower(ctx));
}
void tremoloLater(EffectContext& ctx) { tremoloStep(ctx.channel); }

// 8: set panning.
void setPanning(EffectContext& ctx) {
    ctx.channel.panning = ctx.cell.effectParam;
    ctx.channel.updateFlags |= PanChanged;
}

// 9: sample offset, in units of 256 frames. An offset at or beyond the end of play starts no
// note, and the note that was sounding fades out as when a new note takes over, rather than
// playing again from its start; the channel goes on silent on the partner voice.
void sampleOffset(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    if (ctx.cell.effectParam) ch.sampleOffsetMem = 256 * ctx.cell.effectParam;
    Voice& sounding = *ch.voice;
    if (uint32_t(ch.sampleOffsetMem) < ctx.sample.loopStart + ctx.sample.loopLength) {
        sounding.startOffset = ch.sampleOffsetMem;
        return;
    }
    ch.updateFlags &= uint8_t(~Trigger);
    sounding.startOffset = 0;
    if (!sounding.sample) return;
    Voice& partner = song.voiceArray[(ch.voice - song.voiceArray) ^ 1];
    copySettings(partner, sounding);
    sounding.finalVolume = sounding.gainRight = sounding.gainLeft = 0;
    partner.sample = nullptr;
    ch.voice = &partner;
}

// A: volume slide, later ticks.
void volSlideFirst(EffectContext& ctx) { remember(ctx.channel.volSlideMem, ctx.cell.effectParam); }
void volSlideLater(EffectContext& ctx) { volumeSlide(ctx.channel); }

// C: set volume (above 64 is held to 64 at the end of the tick).
void setVolume(EffectContext& ctx) { ctx.channel.volume = ctx.cell.effectParam; }

// 16 (G), 17 (H): global volume, shared by all channels, as is the slide memory.
void setGlobalVolume(EffectContext& ctx) {
    song.globalVolume = ctx.cell.effectParam > 64 ? 64 : ctx.cell.effectParam;
}
void globalVolSlideFirst(EffectContext& ctx) {
    remember(song.globalVolSlideMem, ctx.cell.effectParam);
}
void globalVolSlideLater(EffectContext&) {
    const uint8_t up = song.globalVolSlideMem >> 4, down = song.globalVolSlideMem & 0xF;
    if (up) {
        song.globalVolume = song.globalVolume + up > 64 ? 64 : song.globalVolume + up;
    } else {
        song.globalVolume = song.globalVolume - down < 0 ? 0 : song.globalVolume - down;
    }
}

// 21 (L): set the volume envelope's position to tick p, between the points that hold it.
void setEnvelopePosition(EffectContext& ctx) {
    const Instrument& ins = ctx.instrument;
    if (!(ins.volType & EnvelopeOn)) return;
    const int n = ins.volPoints < EnvelopePoints ? ins.volPoints : EnvelopePoints;
    if (n < 2) return;
    Channel& ch = ctx.channel;
    const EnvelopePoint* pt = ins.volEnvelope;
    const int p = ctx.cell.effectParam;
    if (p > pt[n - 1].x) {
        ch.volEnvDone = 1;
        ch.volEnvOut = pt[n - 1].y;
        return;
    }
    int k = 0;
    while (k < n - 2 && p > pt[k + 1].x) ++k;
    const int dx = pt[k + 1].x - pt[k].x;
    ch.volEnvDone = 0;
    ch.volEnvTick = p;
    // 16.16 products of 16-bit points can pass 32 bits; the record keeps their low 32 bits.
    ch.volEnvSlope = dx ? int32_t(int64_t(pt[k + 1].y - pt[k].y) * 65536 / dx) : 0;
    ch.volEnvValue = int32_t(int64_t(pt[k].y) * 65536 + int64_t(p - pt[k].x) * ch.volEnvSlope);
    ch.volEnvOut = ch.volEnvValue >> 16;
    ch.volEnvPoint = k + 1;
}

// 25 (P): panning slide, held to 0..255.
void panSlideFirst(EffectContext& ctx) {
    remember(ctx.channel.panSlideMem, ctx.cell.effectParam);
    ctx.channel.updateFlags |= PanChanged;
}
void panSlideLater(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    const uint8_t up = ch.panSlideMem >> 4, down = ch.panSlideMem & 0xF;
    if (up) {
        ch.panning = ch.panning + up > 255 ? 255 : ch.panning + up;
    } else {
        ch.panning = ch.panning - down < 0 ? 0 : ch.panning - down;
    }
    ch.updateFlags |= PanChanged;
}

// 27 (R): multi retrig every retrigInterval ticks, with a volume change by retrigVolMode.
void retrigFirst(EffectContext& ctx) {
    if (!ctx.cell.effectParam) return;
    ctx.channel.retrigVolMode = upper(ctx);
    ctx.channel.retrigInterval = lower(ctx);
}
void retrigLater(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    if (!ch.retrigInterval || song.tick % ch.retrigInterval) return;
    ch.updateFlags |= Trigger;
    if (!ch.retrigVolMode) return;
    ch.updateFlags |= VolumeChanged;
    ch.volume = retrigVolume(ch.retrigVolMode, ch.volume);
}

// 29 (T): tremor.
void tremorFirst(EffectContext& ctx) {
    if (ctx.cell.effectParam) {
        ctx.channel.tremorOn = upper(ctx);
        ctx.channel.tremorOff = lower(ctx);
    }
    tremorStep(ctx.channel);
}
void tremorLater(EffectContext& ctx) { tremorStep(ctx.channel); }

// 33 (X): extra fine portamento, one period unit per step, first tick only.
void extraFinePorta(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    switch (upper(ctx)) {
    case 1:
        remember(ch.xfinePortaUpMem, lower(ctx));
        ch.period = movedPeriod(ch.period, -ch.xfinePortaUpMem);
        break;
    case 2:
        remember(ch.xfinePortaDownMem, lower(ctx));
        ch.period = movedPeriod(ch.period, ch.xfinePortaDownMem);
        break;
    default:
        break;
    }
}

using Handler = void (*)(EffectContext&);

// Effect 20 (K) releases the note in the row step itself; 0 has no first-tick action.
constexpr Handler firstTick[34] = {
    none,                    // 0 arpeggio
    portaUpFirst,            // 1
    portaDownFirst,          // 2
    tonePortaFirst,          // 3
    vibratoFirst,            // 4
    tonePortaVolSlideFirst,  // 5
    vibratoVolSlideFirst,    // 6
    tremoloFirst,            // 7
    setPanning,              // 8
    sampleOffset,            // 9
    volSlideFirst,           // A
    positionJump,            // B
    setVolume,               // C
    patternBreak,            // D
    extendedFirst,           // E
    setSpeedOrTempo,         // F
    setGlobalVolume,         // 16 G
    globalVolSlideFirst,     // 17 H
    none, none, none,        // 18, 19, 20 K
    setEnvelopePosition,     // 21 L
    none, none, none,        // 22, 23, 24
    panSlideFirst,           // 25 P
    none,                    // 26
    retrigFirst,             // 27 R
    none,                    // 28
    tremorFirst,             // 29 T
    none, none, none,        // 30, 31, 32
    extraFinePorta,          // 33 X
};

constexpr Handler laterTick[30] = {
    arpeggioLater,           // 0
    portaUpLater,            // 1
    portaDownLater,          // 2
    tonePortaLater,          // 3
    vibratoLater,            // 4
    tonePortaVolSlideLater,  // 5
    vibratoVolSlideLater,    // 6
    tremoloLater,            // 7
    none, none,              // 8, 9
    volSlideLater,           // A
    none, none, none,        // B, C, D
    extendedLater,           // E
    none, none,              // F, 16 G
    globalVolSlideLater,     // 17 H
    none, none, none, none,  // 18..21
    none, none, none,        // 22..24
    panSlideLater,           // 25 P
    none,                    // 26
    retrigLater,             // 27 R
    none,                    // 28
    tremorLater,             // 29 T
};

}  // namespace

void firstTickEffect(EffectContext& ctx) {
    const uint8_t effect = ctx.cell.effect;
    if (effect < sizeof firstTick / sizeof firstTick[0]) firstTick[effect](ctx);
}

void laterTickEffect(EffectContext& ctx) {
    const uint8_t effect = ctx.cell.effect;
    if (effect < sizeof laterTick / sizeof laterTick[0]) laterTick[effect](ctx);
}

}  // namespace player
