// Sine and powers of two for the player's float formulas (vibrato and auto-vibrato waves, the
// linear frequency, the Amiga period table). Built only from IEEE additions and multiplications
// in double, so every build with SSE2 doubles and no fused multiply-adds gets the same bits,
// whatever its C runtime's sin and pow would give.
#pragma once
#include <cstdint>

namespace player {

// sin(2 * pi * turns), exact at multiples of a quarter turn.
double sinTurns(double turns);

// 2^x; +infinity above 1023, 0 below -1022.
double pow2(double x);

// The nearest integer, halves away from zero, saturated to the int64 range.
int64_t roundNearest(double x);

}  // namespace player
