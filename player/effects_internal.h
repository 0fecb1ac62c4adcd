// Handlers that effects.cpp puts into its tables but that live in the files of their concern.
#pragma once
#include "player/effects.h"

namespace player {

// B, D, F and the pattern loop and delay of E: they steer the song (effects_song.cpp).
void positionJump(EffectContext& ctx);
void patternBreak(EffectContext& ctx);
void setSpeedOrTempo(EffectContext& ctx);
void patternLoop(EffectContext& ctx);
void patternDelay(EffectContext& ctx);

// E: the extended effects, by the upper nibble of the parameter (effects_extended.cpp).
void extendedFirst(EffectContext& ctx);
void extendedLater(EffectContext& ctx);

}  // namespace player
