// Pattern effects and volume-column commands: what one cell does to its channel on the first
// tick of its row and on the later ticks. The sequencer calls the volume column first, then the
// effect; finalizeVoice turns the changed fields into voice values afterwards.
#pragma once
#include "player/records.h"

namespace player {

// What a handler may see of its channel and row.
struct EffectContext {
    Channel& channel;
    const PatternCell& cell;
    Sample& sample;  // the channel's sample (the empty sample when it maps to none)
    const Instrument& instrument;
    int& rowJumps;  // position jumps (effect B) seen so far in this row, over all channels
    // The channel's period, volume and panning before the cell was applied (note delay).
    int32_t periodBefore;
    int32_t volumeBefore;
    int32_t panningBefore;
};

// Effect numbers the row step looks at itself.
constexpr uint8_t EffectTonePorta = 3, EffectTonePortaVolSlide = 5, EffectTremolo = 7,
                  EffectKeyOff = 20;

// The handler of the cell's effect for the row's first tick (effects 1..33; others have none).
void firstTickEffect(EffectContext& ctx);
// The handler of the cell's effect for a later tick (effects 0..29; others have none).
void laterTickEffect(EffectContext& ctx);
// The volume-column command of the cell, chosen by the upper nibble of its byte.
void firstTickVolumeColumn(EffectContext& ctx);
void laterTickVolumeColumn(EffectContext& ctx);

}  // namespace player
