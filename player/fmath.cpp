/*
 * Both public functions cut their argument down to a small range, where a series of fixed length
 * is accurate, then put back what was cut off: sinTurns by choosing series and sign from the
 * quarter turn, pow2 by scaling with a whole power of two.
 */
#include "player/fmath.h"

#include <cstring>
#include <limits>

namespace player {

namespace {

// Largest integer not above x, for |x| below 2^62.
int64_t floorToInt(double x) {
    // The cast cuts toward zero, so -0.5 gives 0, which is above x and becomes -1.
    int64_t i = int64_t(x);
    return double(i) > x ? i - 1 : i;
}

// Taylor series of sin(2 pi r) and cos(2 pi r), for |r| <= 1/8 turn.
double sinSeries(double r) {
    static const double c[] = {
        6.28318530717958623e+00,  -4.13417022403997620e+01, 8.16052492760750567e+01,
        -7.67058597530613895e+01, 4.20586939448976551e+01,  -1.50946425768229897e+01,
        3.81995258484828204e+00,  -7.18122301778500560e-01, 1.04229162208139839e-01,
        -1.20315859421206272e-02,
    };
    const double r2 = r * r;
    double s = c[9];
    for (int k = 8; k >= 0; --k) s = s * r2 + c[k];
    return s * r;
}

double cosSeries(double r) {
    static const double c[] = {
        1.00000000000000000e+00,  -1.97392088021787160e+01, 6.49393940226682957e+01,
        -8.54568172066937279e+01, 6.02446413718766607e+01,  -2.64262567833743987e+01,
        7.90353637131846920e+00,  -1.71439071108867203e+00, 2.82005968455791234e-01,
        -3.63828411425456688e-02, 3.77983420068003957e-03,
    };
    const double r2 = r * r;
    double s = c[10];
    for (int k = 9; k >= 0; --k) s = s * r2 + c[k];
    return s;
}

}  // namespace

double sinTurns(double turns) {
    // Whole turns drop out exactly; the nearest quarter turn picks the series and its sign.
    const double quarters = turns * 4;
    // Written so that NaN fails it too; the bounds keep quarters within int64.
    if (!(quarters < 4.0e18 && quarters > -4.0e18)) return 0;
    const int64_t q = roundNearest(quarters);
    const double r = (quarters - double(q)) * 0.25;  // exact, |r| <= 1/8
    // 0.3 turns: quarters 1.2, q 1, r 0.05, so cos(18 degrees) = 0.951. Negative q works too: -1 &
    // 3 is 3, giving -1 for -0.25 turns.
    switch (q & 3) {
        case 0: return sinSeries(r);
        case 1: return cosSeries(r);
        case 2: return -sinSeries(r);
        default: return -cosSeries(r);
    }
}

double pow2(double x) {
    // NaN would pass both range tests below and reach the integer cast.
    if (x != x) return x;
    if (x >= 1024) return std::numeric_limits<double>::infinity();
    if (x < -1022) return 0;
    const int64_t n = floorToInt(x);
    const double f = x - double(n);  // exact, in [0, 1)
    // Taylor series of e^(f ln 2): (ln 2)^k / k!.
    static const double c[] = {
        1.00000000000000000e+00, 6.93147180559945286e-01, 2.40226506959100722e-01,
        5.55041086648215831e-02, 9.61812910762847688e-03, 1.33335581464284433e-03,
        1.54035303933816088e-04, 1.52527338040598411e-05, 1.32154867901443095e-06,
        1.01780860092396999e-07, 7.05491162080112336e-09, 4.44553827187081162e-10,
        2.56784359934882055e-11, 1.36914888539041281e-12, 6.77872635482254506e-14,
        3.13243670708842866e-15, 1.35702479487551483e-16, 5.53304653245824217e-18,
        2.13067533548911803e-19,
    };
    double s = c[18];
    for (int k = 17; k >= 0; --k) s = s * f + c[k];
    // The limits above hold n to -1022..1023, so the exponent field is 1..2046 and the bits form
    // 2^n. For x = 2.5, n is 2, f is 0.5 and the result 1.41421 * 4 = 5.65685.
    const uint64_t bits = uint64_t(n + 1023) << 52;
    double scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return s * scale;
}

}  // namespace player
