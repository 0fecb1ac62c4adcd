// Volume and panning envelopes: one step per tick of a channel's envelope state.
#pragma once
#include "player/records.h"

namespace player {

enum class EnvelopeKind { Volume, Panning };

// Advances the channel's chosen envelope by one tick and sets its output (volEnvOut or
// panEnvOut), and always marks the value as changed (VolumeChanged / PanChanged). Holds at the
// sustain point until keyOff, loops between the loop points, stops at the last point.
void envelopeStep(Channel& ch, const Instrument& ins, EnvelopeKind kind);

}  // namespace player
