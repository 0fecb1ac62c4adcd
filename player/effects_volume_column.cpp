// Volume-column commands, by the upper nibble of the column byte v; y is its lower nibble.
// The slides 6y and 7y act on every tick of the row, the fine slides 8y and 9y on the first only.
// The panning slides do not limit `panning` to 0..255 (only the voice panning is held there),
// but hold it within +-2^24, so that a song looping for months cannot overflow it.
#include "player/effect_steps.h"
#include "player/effects.h"

namespace player {

namespace {

uint8_t lowerNibble(const EffectContext& ctx) { return ctx.cell.volumeColumn & 0xF; }

void none(EffectContext&) {}

// 0x10..0x50 (0x51..0x5F do nothing).
void setVolume(EffectContext& ctx) {
    if (ctx.cell.volumeColumn <= 0x50) ctx.channel.volume = ctx.cell.volumeColumn - 0x10;
}

void volumeDown(EffectContext& ctx) { ctx.channel.volume -= lowerNibble(ctx); }
void volumeUp(EffectContext& ctx) { ctx.channel.volume += lowerNibble(ctx); }
void slideDown(EffectContext& ctx) {
    volumeDown(ctx);
    ctx.channel.updateFlags |= VolumeChanged;
}
void slideUp(EffectContext& ctx) {
    volumeUp(ctx);
    ctx.channel.updateFlags |= VolumeChanged;
}

void vibratoSpeed(EffectContext& ctx) { ctx.channel.vibratoSpeed = lowerNibble(ctx); }
void vibratoDepth(EffectContext& ctx) { ctx.channel.vibratoDepth = lowerNibble(ctx); }
void vibrato(EffectContext& ctx) {
    vibratoDepth(ctx);
    vibratoStep(ctx.channel);
}

void setPanning(EffectContext& ctx) {
    ctx.channel.panning = 16 * lowerNibble(ctx);
    ctx.channel.updateFlags |= PanChanged;
}
constexpr int32_t PanningLimit = int32_t(1) << 24;
void slidePanning(Channel& ch, int32_t by) {
    const int32_t p = ch.panning + by;
    ch.panning = p < -PanningLimit ? -PanningLimit : p > PanningLimit ? PanningLimit : p;
    ch.updateFlags |= PanChanged;
}
void panLeft(EffectContext& ctx) { slidePanning(ctx.channel, -lowerNibble(ctx)); }
void panRight(EffectContext& ctx) { slidePanning(ctx.channel, lowerNibble(ctx)); }

// 0xF0..0xFF: tone portamento toward the last note; with a note in the cell the row step has
// already set the period to it, so this only keeps the sample from restarting.
void tonePortaFirst(EffectContext& ctx) {
    Channel& ch = ctx.channel;
    if (lowerNibble(ctx)) ch.tonePortaSpeed = uint8_t(16 * lowerNibble(ctx));
    ch.updateFlags &= uint8_t(~Trigger);
    ch.portaTarget = ch.notePeriod;
}
void tonePortaLater(EffectContext& ctx) { tonePortaStep(ctx.channel); }

using Handler = void (*)(EffectContext&);

constexpr Handler firstTick[16] = {
    none,          // 0x0y
    setVolume,     // 0x10..0x1F
    setVolume,     // 0x2y
    setVolume,     // 0x3y
    setVolume,     // 0x4y
    setVolume,     // 0x50 (0x51..0x5F nothing)
    volumeDown,    // 0x6y slide down
    volumeUp,      // 0x7y slide up
    volumeDown,    // 0x8y fine slide down
    volumeUp,      // 0x9y fine slide up
    vibratoSpeed,  // 0xAy
    vibratoDepth,  // 0xBy
    setPanning,    // 0xCy
    panLeft,       // 0xDy
    panRight,      // 0xEy
    tonePortaFirst,  // 0xFy
};

constexpr Handler laterTick[16] = {
    none, none, none, none, none, none,
    slideDown,  // 0x6y
    slideUp,    // 0x7y
    none, none, none,
    vibrato,    // 0xBy
    none,
    panLeft,    // 0xDy
    panRight,   // 0xEy
    tonePortaLater,  // 0xFy
};

}  // namespace

void firstTickVolumeColumn(EffectContext& ctx) { firstTick[ctx.cell.volumeColumn >> 4](ctx); }
void laterTickVolumeColumn(EffectContext& ctx) { laterTick[ctx.cell.volumeColumn >> 4](ctx); }

}  // namespace player
