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

// The nearest integer, halves away from zero, saturated to the int64 range. Inline: the mixer
// rounds its ramp gains with it after every ramped stretch.
inline int64_t roundNearest(double x) {
    if (!(x < 9.2e18)) return x != x ? 0 : INT64_MAX;
    if (!(x > -9.2e18)) return INT64_MIN;
    const int64_t i = int64_t(x);  // toward zero
    const double rest = x - double(i);
    if (rest >= 0.5) return i + 1;
    if (rest <= -0.5) return i - 1;
    return i;
}

// roundNearest(Amplitude * sinTurns(q / Phases)) for phase q (0..Phases - 1), from a table filled
// on first use: the waves of vibrato, tremolo and auto-vibrato take it on every tick of every
// channel, where sinTurns was a noticeable share of the rendering time.
template <int Phases, int Amplitude>
int32_t roundedSine(int32_t q) {
    static int8_t wave[Phases];
    static bool filled;
    if (!filled) {
        for (int k = 0; k < Phases; ++k)
            wave[k] = int8_t(roundNearest(double(Amplitude) * sinTurns(k / double(Phases))));
        filled = true;
    }
    return wave[q];
}

}  // namespace player
