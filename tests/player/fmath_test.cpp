/*
 * Compares the sine, power of two and rounding functions with long double library results. Several
 * tests round both sides to integers first, so a tiny error counts only where it crosses a half.
 * Two others bound the raw error to about the last bit of a double.
 */
#include "player/fmath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace player {
namespace {

const long double Pi = 3.141592653589793238462643383279502884L;

// The integer the exact value rounds to, halves away from zero (as roundNearest).
int64_t exactRound(long double v) { return std::llroundl(v); }

// Whole turns drop out and negative phases wrap: 3.25 equals 0.25, and -0.25 equals 0.75.
TEST(Fmath, ExactAtQuarterTurnsAndPowersOfTwo) {
    EXPECT_EQ(sinTurns(0), 0.0);
    EXPECT_EQ(sinTurns(0.25), 1.0);
    EXPECT_EQ(sinTurns(0.5), 0.0);
    EXPECT_EQ(sinTurns(0.75), -1.0);
    EXPECT_EQ(sinTurns(-0.25), -1.0);
    EXPECT_EQ(sinTurns(3.25), 1.0);
    // These are the exponents of all normal doubles. 2^1024 overflows to infinity, and 2^-1100
    // lies below the smallest subnormal, 2^-1074.
    for (int n = -1022; n < 1024; ++n) EXPECT_EQ(pow2(n), std::ldexp(1.0, n)) << n;
    EXPECT_EQ(pow2(1024), HUGE_VAL);
    EXPECT_EQ(pow2(-1100), 0.0);
}

// 0.49999999999999994 is the largest double below 0.5; adding 0.5 and truncating would give 1.
// Values outside int64_t saturate.
TEST(Fmath, RoundNearestHalvesAwayFromZero) {
    const struct {
        double x;
        int64_t r;
    } cases[] = {{0.5, 1},   {1.5, 2},       {2.5, 3},   {-0.5, -1}, {-2.5, -3},
                 {0.49999999999999994, 0},   {127.5, 128}, {-0.4, 0}, {4181.5, 4182},
                 {1e300, INT64_MAX},         {-1e300, INT64_MIN}};
    for (const auto& c : cases) EXPECT_EQ(roundNearest(c.x), c.r) << c.x;
}

TEST(Fmath, SineWavesRoundLikeTheExactValues) {
    for (int q = 0; q < 64; ++q)
        EXPECT_EQ(roundNearest(127 * sinTurns(q / 64.0)),
                  exactRound(127 * std::sin(2 * Pi * q / 64)))
            << "vibrato phase " << q;
    for (int q = 0; q < 256; ++q)
        EXPECT_EQ(roundNearest(64 * sinTurns(q / 256.0)),
                  exactRound(64 * std::sin(2 * Pi * q / 256)))
            << "auto-vibrato phase " << q;
}

TEST(Fmath, SineIsAccurateOverManyTurns) {
    for (int i = -5000; i <= 5000; ++i) {
        const double t = i * 0.001237;
        EXPECT_NEAR(sinTurns(t), double(std::sin(2 * Pi * (long double)t)), 4e-16) << t;
    }
}

// Every exponent numerator whose frequency can land inside 100..768000 Hz, and well beyond.
TEST(Fmath, LinearFrequenciesRoundLikeTheExactValues) {
    for (int n = -12000; n <= 12000; ++n) {
        const double f = 8363.0 * pow2(n / 768.0);
        const long double exact = 8363.0L * std::exp2l(n / 768.0L);
        // The cut falls near n = 5300, where 2^(n / 768) reaches 1e6 / 8363.
        if (exact > 1e6L) continue;
        EXPECT_EQ(roundNearest(f), exactRound(exact)) << "numerator " << n;
    }
}

// Every semitone a real note (0..255, and one beyond on each side) can ask for.
TEST(Fmath, AmigaPeriodsRoundLikeTheExactValues) {
    for (int k = -16; k <= 300; ++k)
        EXPECT_EQ(roundNearest(13.375 * pow2((132 - k) / 12.0)),
                  exactRound(13.375L * std::exp2l((132 - k) / 12.0L)))
            << "semitone " << k;
}

TEST(Fmath, PowerOfTwoIsAccurate) {
    for (int i = -40000; i <= 40000; ++i) {
        const double x = i / 1000.0;
        const long double exact = std::exp2l((long double)x);
        // Dividing makes the bound relative, as the values run from 2^-40 to 2^40.
        EXPECT_NEAR(pow2(x) / double(exact), 1.0, 4e-16) << x;
    }
}

}  // namespace
}  // namespace player
