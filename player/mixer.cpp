#include "player/mixer.h"

#include <emmintrin.h>

#include <cstring>

#include "player/fmath.h"

namespace player {

namespace {

constexpr int16_t RampFrames = 139;
constexpr float RampDivisor = 255.0f * RampFrames;
constexpr float VolumeUnit = 1.0f / 255.0f;
constexpr float WeightUnit = 1.0f / 2147483648.0f;  // 2^-31
constexpr uint32_t SlowestStepFallback = 0x17C6F;    // frames to the end when the 8.24 step is 0

// Positions and steps are 32.32 numbers in a signed 64-bit integer. A backward segment may end
// just below a loop start of 0, whose frame -1 (the guard frame in front) is then read.
int64_t positionOf(const Voice& v) {
    return int64_t((uint64_t(v.position) << 32) | v.positionFrac);
}
void storePosition(Voice& v, int64_t p) {
    v.position = uint32_t(uint64_t(p) >> 32);
    v.positionFrac = uint32_t(uint64_t(p));
}
int64_t wholeFrames(int64_t frames) { return int64_t(uint64_t(frames) << 32); }

// The interpolated frame at position p, with the fraction's upper 31 bits as the weight.
inline float frameAt(const int16_t* data, int64_t p) {
    const int16_t* d = data + (p >> 32);
    const float w = float(int32_t(uint32_t(uint64_t(p)) >> 1)) * WeightUnit;
    return float(d[0]) + float(d[1] - d[0]) * w;
}

// Frames i and i + 1 of the four positions p, p + step, p + 2 step and p + 3 step, one pair
// per 32-bit lane, frame i in the low half (little-endian x86). Each pair comes from a 64-bit
// load that ends with it (two loads fill a register); the two frames read in front of frame -1,
// which a backward voice just below a loop start of 0 plays, are the end of the sample record,
// so no load leaves the sample's block.
static_assert(sizeof(Sample) >= 2 * sizeof(int16_t) && Sample::FramesInFront == 1,
              "the record covers the two frames in front of frame -1");
inline __m128i fourPairs(const int16_t* data, int64_t p, int64_t step) {
    auto endingWith = [data](int64_t at) {
        return reinterpret_cast<const __m64*>(data + (at >> 32) - 2);
    };
    auto two = [&](int64_t at, int64_t next) {
        const __m128 low = _mm_castsi128_ps(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(endingWith(at))));
        return _mm_loadh_pi(low, endingWith(next));
    };
    const int64_t p1 = p + step, p2 = p1 + step;
    const __m128 first = two(p, p1), second = two(p2, p2 + step);
    return _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
}

// Frames start on 8-byte boundaries; one frame more brings them onto a 16-byte one.
inline bool offBoundary(const float* out) { return (reinterpret_cast<uintptr_t>(out) & 15) != 0; }

// The fractions of the four positions from p on.
inline __m128i fourFractions(int64_t p, int64_t step) {
    const uint32_t frac = uint32_t(uint64_t(p)), stepFrac = uint32_t(uint64_t(step));
    return _mm_setr_epi32(int32_t(frac), int32_t(frac + stepFrac), int32_t(frac + 2 * stepFrac),
                          int32_t(frac + 3 * stepFrac));
}

// Interpolates a voice's frames four at a time from position p with frameAt's operations lane
// by lane, so the bits are frameAt's. The 16-bit multiply-adds give frame i and the difference
// to frame i + 1 exactly. The weights' integers (the fractions' upper 31 bits) move by half the
// fraction step of four frames, modulo 2^31.
struct FourFrames {
    const int16_t* data;
    int64_t p, step;
    __m128i halves, halfStep;

    FourFrames(const int16_t* d, int64_t position, int64_t s)
        : data(d), p(position), step(s), halves(_mm_srli_epi32(fourFractions(position, s), 1)),
          halfStep(_mm_set1_epi32(int32_t(2 * uint32_t(uint64_t(s))))) {}

    // The next four values, each twice, for the left and the right side: frames 0 and 1 in
    // `front`, 2 and 3 in `back`.
    void next(__m128& front, __m128& back) {
        const __m128i low = _mm_set1_epi32(1), rise = _mm_set1_epi32(0x0001FFFF);  // (1, 0), (-1, 1)
        const __m128 weight = _mm_mul_ps(_mm_cvtepi32_ps(halves), _mm_set1_ps(WeightUnit));
        const __m128i pairs = fourPairs(data, p, step);
        const __m128 values =
            _mm_add_ps(_mm_cvtepi32_ps(_mm_madd_epi16(pairs, low)),
                       _mm_mul_ps(_mm_cvtepi32_ps(_mm_madd_epi16(pairs, rise)), weight));
        // Integer shuffles, which need no copy of the values.
        const __m128i v = _mm_castps_si128(values);
        front = _mm_castsi128_ps(_mm_shuffle_epi32(v, _MM_SHUFFLE(1, 1, 0, 0)));
        back = _mm_castsi128_ps(_mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 2, 2)));
        halves = _mm_and_si128(_mm_add_epi32(halves, halfStep), _mm_set1_epi32(0x7FFFFFFF));
        p += 4 * step;
    }
};

// Adds four frames' values (from FourFrames::next) times their gains (left, right of frames 0
// and 1 in `frontGains`, of frames 2 and 3 in `backGains`) into out[0..7], which starts on a
// 16-byte boundary.
inline void addFour(float* out, __m128 front, __m128 back, __m128 frontGains, __m128 backGains) {
    _mm_store_ps(out, _mm_add_ps(_mm_load_ps(out), _mm_mul_ps(front, frontGains)));
    _mm_store_ps(out + 4, _mm_add_ps(_mm_load_ps(out + 4), _mm_mul_ps(back, backGains)));
}

// Mixes at constant gains, four frames per iteration and the last ones one by one; gives the
// bits of mixPlain with steps of 0.
int64_t mixSteady(float* out, int frames, const int16_t* data, int64_t p, int64_t step, float left,
                  float right) {
    auto single = [&] {
        const float a = frameAt(data, p);
        p += step;
        out[0] += a * left;
        out[1] += a * right;
        out += 2;
    };
    if (frames > 0 && offBoundary(out)) single(), --frames;
    const float* const end = out + 2 * (frames & ~3);
    const __m128 gains = _mm_setr_ps(left, right, left, right);
    FourFrames four(data, p, step);
    for (; out != end; out += 8) {
        __m128 front, back;
        four.next(front, back);
        addFour(out, front, back, gains, gains);
    }
    p = four.p;
    for (int k = 0; k < (frames & 3); ++k) single();
    return p;
}

// Returns how many frames after one at gain g the float sums g + step, (g + step) + step, ...
// are g + rise, g + 2 rise, ... for the rise of the first sum. Within one binary exponent floats
// are whole multiples of a unit, so a step less than half a unit from a whole number of units
// adds exactly that number while the sum stays a unit inside the exponent's range. Gains of 0
// or below and steps halfway between two units get 0; a step of 0 leaves every gain as it is.
int64_t wholeRises(float g, float step) {
    constexpr uint32_t Lowest = (uint32_t(1) << 23) + 1, Highest = (uint32_t(1) << 24) - 1;
    constexpr int64_t Unlimited = int64_t(1) << 32;
    if (step == 0.0f) return Unlimited;
    uint32_t bits;
    std::memcpy(&bits, &g, sizeof bits);
    const uint32_t exponent = bits >> 23;  // g > 0: no sign bit
    if (!(g > 0.0f) || exponent == 0 || exponent == 255) return 0;
    // The step in units of g's exponent (2^(exponent - 150)), exact in double, and the nearest
    // whole number of units (adding and taking away 1.5 * 2^52 rounds a double below 2^51).
    const uint64_t scaleBits = uint64_t(1023 + 150 - exponent) << 52;
    double scale;
    std::memcpy(&scale, &scaleBits, sizeof scale);
    const double units = double(step) * scale;
    if (!(units > -double(Lowest) && units < double(Lowest))) return 0;
    constexpr double Rounder = 6755399441055744.0;  // 1.5 * 2^52
    const double whole = (units + Rounder) - Rounder;
    const double off = units - whole;
    if (!(off < 0.5 && off > -0.5)) return 0;
    const uint32_t gain = (bits & 0x7FFFFF) | (uint32_t(1) << 23);  // g in units
    if (whole > 0) return (Highest - gain) / uint32_t(whole);
    if (whole < 0) return gain >= Lowest ? (gain - Lowest) / uint32_t(-whole) : 0;
    return gain >= Lowest ? Unlimited : 0;
}

// Mixes with gains that move by a fixed step after every frame, giving the bits of mixPlain.
// Four frames per iteration take the gains due plus whole rises: as they are where wholeRises
// proves them the frame-by-frame sums, otherwise checked bit for bit against those sums and
// made one after the other where one differs. The last frames go one by one.
int64_t mixRamp(float* out, int frames, const int16_t* data, int64_t p, int64_t step, float& left,
                float& right, float leftStep, float rightStep) {
    int k = 0;
    auto single = [&] {
        const float a = frameAt(data, p);
        p += step;
        out[0] += a * left;
        out[1] += a * right;
        left += leftStep;
        right += rightStep;
        out += 2;
    };
    if (frames > 0 && offBoundary(out)) single(), k = 1;
    const __m128 steps = _mm_setr_ps(leftStep, rightStep, leftStep, rightStep);
    // Rises, from the gains of a group's first frame, of frames 0 and 1, 2 and 3 (the gains), of 1
    // and 2, 3 and 4 (what the sums from the gains must give), and of frame 4 alone (twice).
    __m128 guessFront, guessBack, guessAfterFront, guessAfterBack, guessNext;
    int64_t known = 0;  // frames after the group's first whose gains are the whole rises
    // The gains of frames 0 and 1 and of 2 and 3 of the group due, (left, right) each.
    __m128 front, back;
    auto plan = [&](__m128 now) {
        const __m128 rise = _mm_sub_ps(_mm_add_ps(now, steps), now);
        const __m128 two = _mm_add_ps(rise, rise), three = _mm_add_ps(two, rise);
        guessFront = _mm_movelh_ps(_mm_setzero_ps(), rise);
        guessBack = _mm_movelh_ps(two, three);
        guessAfterFront = _mm_movelh_ps(rise, two);
        guessNext = _mm_add_ps(two, two);
        guessAfterBack = _mm_movelh_ps(three, guessNext);
        const float l = _mm_cvtss_f32(now);
        const float r = _mm_cvtss_f32(_mm_shuffle_ps(now, now, _MM_SHUFFLE(1, 1, 1, 1)));
        const int64_t leftKnown = wholeRises(l, leftStep), rightKnown = wholeRises(r, rightStep);
        known = leftKnown < rightKnown ? leftKnown : rightKnown;
        front = _mm_add_ps(now, guessFront);
        back = _mm_add_ps(now, guessBack);
    };
    plan(_mm_setr_ps(left, right, left, right));
    auto same = [](__m128 a, __m128 b) {
        return _mm_cmpeq_epi32(_mm_castps_si128(a), _mm_castps_si128(b));
    };
    FourFrames four(data, p, step);
    __m128 frontValues, backValues;
    const float* const end = out + 2 * ((frames - k) & ~3);
    while (out != end) {
        // The groups whose gains are known to be the whole rises, then one checked group.
        const float* const knownEnd = known >= (end - out) / 2 ? end : out + 2 * (known & ~3);
        for (; out != knownEnd; out += 8) {
            four.next(frontValues, backValues);
            addFour(out, frontValues, backValues, front, back);
            front = _mm_add_ps(front, guessNext);
            back = _mm_add_ps(back, guessNext);
        }
        if (out == end) break;
        four.next(frontValues, backValues);
        // The guesses from the group's first gains (frame 0 is never a guess).
        const __m128 now = _mm_movelh_ps(front, front);
        front = _mm_add_ps(now, guessFront);
        back = _mm_add_ps(now, guessBack);
        // Bit for bit: the sums from frames 0..3 and the guesses for frames 1..4.
        const __m128 afterBack = _mm_add_ps(now, guessAfterBack);
        const __m128i checked =
            _mm_and_si128(same(_mm_add_ps(front, steps), _mm_add_ps(now, guessAfterFront)),
                          same(_mm_add_ps(back, steps), afterBack));
        __m128 next = _mm_movehl_ps(afterBack, afterBack);
        if (_mm_movemask_epi8(checked) != 0xFFFF) {
            const __m128 one = _mm_add_ps(now, steps), two = _mm_add_ps(one, steps);
            const __m128 three = _mm_add_ps(two, steps);
            front = _mm_movelh_ps(now, one);
            back = _mm_movelh_ps(two, three);
            next = _mm_add_ps(three, steps);
        }
        addFour(out, frontValues, backValues, front, back);
        plan(next);
        out += 8;
    }
    k = frames - ((frames - k) & 3);
    p = four.p;
    left = _mm_cvtss_f32(front);
    right = _mm_cvtss_f32(_mm_shuffle_ps(front, front, _MM_SHUFFLE(1, 1, 1, 1)));
    for (; k < frames; ++k) single();
    return p;
}

// The meaning of mixSteady and mixRamp: each frame interpolated at p, added with the current
// gains, then each gain plus its step (0 for steady gains). Both fast paths give these bits.
int64_t mixPlain(float* out, int frames, const int16_t* data, int64_t p, int64_t step, float& left,
                 float& right, float leftStep, float rightStep) {
    for (int k = 0; k < frames; ++k) {
        const float a = frameAt(data, p);
        p += step;
        out[2 * k] += a * left;
        out[2 * k + 1] += a * right;
        left += leftStep;
        right += rightStep;
    }
    return p;
}

// Starts a ramp toward new targets; a running ramp toward the same targets goes on.
bool rampRunning(Voice& v) {
    if (v.rampFramesLeft != 0 && uint16_t(v.gainRight) == v.rampRightTarget &&
        uint16_t(v.gainLeft) == v.rampLeftTarget)
        return true;
    v.rampRightTarget = uint16_t(v.gainRight);
    v.rampLeftTarget = uint16_t(v.gainLeft);
    const bool right = v.gainRight != v.currentRight, left = v.gainLeft != v.currentLeft;
    v.rampRightStep = right ? float(v.gainRight - v.currentRight) / RampDivisor : 0.0f;
    v.rampLeftStep = left ? float(v.gainLeft - v.currentLeft) / RampDivisor : 0.0f;
    if (right || left) v.rampFramesLeft = RampFrames;
    return v.rampFramesLeft != 0;
}

// Keeps the gains a ramp segment reached (left, right) and counts its frames off the ramp; the
// last frame of the ramp lands on the targets.
void endRampSegment(Voice& v, float left, float right, int frames) {
    v.currentLeft = int32_t(roundNearest(left * 255.0f));
    v.currentRight = int32_t(roundNearest(right * 255.0f));
    v.rampFramesLeft = int16_t(v.rampFramesLeft - frames);
    if (v.rampFramesLeft == 0) {
        v.rampLeftStep = v.rampRightStep = 0.0f;
        v.currentLeft = v.gainLeft;
        v.currentRight = v.gainRight;
    }
}

// Ping-pong: reflect at the end point just reached, then at the other end until inside.
int64_t reflect(Voice& v, int64_t p, int64_t start, int64_t end) {
    const int64_t span2 = 2 * (end - start);
    if (!v.backward) {
        // A voice started far beyond the loop: each pair of reflections is a shift by 2 spans.
        if (p - end >= span2) p -= (p - end) / span2 * span2;
        p = 2 * end - p - 1;
        v.backward = 1;
    } else {
        p = 2 * start - p - 1;
        v.backward = 0;
    }
    for (;;) {
        if (v.backward && p < start) {
            p = 2 * start - p - 1;
            v.backward = 0;
        } else if (!v.backward && p >= end) {
            p = 2 * end - p - 1;
            v.backward = 1;
        } else {
            return p;
        }
    }
}

// A loop of no frames (which the loader never leaves) ends the voice like no loop.
int loopKind(const Sample& s) { return s.loopLength == 0 ? 0 : s.loopType; }

void stop(Voice& v) {
    v.sample = nullptr;
    v.position = 0;
    v.positionFrac = 0;
}

// Mixes one voice through the fast paths, or with Plain through mixPlain alone.
template <bool Plain>
void mixVoice(Voice& v, float* out, int frames) {
    while (frames > 0 && v.sample) {
        const Sample& s = *v.sample;
        const int64_t step = int64_t((uint64_t(v.increment) << 32) | v.incrementFrac);
        int64_t p = positionOf(v);
        const int64_t loopStart = wholeFrames(s.loopStart);
        const int64_t end = wholeFrames(int64_t(s.loopStart) + s.loopLength);

        // The point this segment runs toward; a voice started beyond its loop plays on to the
        // sample's end.
        int64_t target;
        if (v.backward) target = loopStart;
        else if (end > wholeFrames(p >> 32)) target = end;
        else target = wholeFrames(s.length);
        const int64_t distance = v.backward ? p - target : target - p;
        if (distance < 0) return;

        uint32_t step24 = uint32_t(uint64_t(step) >> 8);
        if (step24 == 0) step24 = SlowestStepFallback;
        // An end beyond this call's frames needs no division to know it is not reached.
        const uint64_t dividend = (uint64_t(distance) >> 8) + step24 - 1;
        const uint64_t beyond = uint64_t(frames + 1) * step24;
        uint64_t toEnd = dividend >= beyond ? uint64_t(frames + 1) : dividend / step24;
        // Less than 2^-24 frame short of a forward loop's end counts one frame: with none the
        // wrap would put the voice back where it was, for ever.
        if (toEnd == 0 && distance > 0 && target == end && loopKind(s) == 1) toEnd = 1;
        bool reachesEnd = toEnd <= uint64_t(frames);
        int length = reachesEnd ? int(toEnd) : frames;

        const bool ramp = rampRunning(v);
        if (ramp && length > v.rampFramesLeft) {
            length = v.rampFramesLeft;
            reachesEnd = false;
        }

        const int16_t* data = s.data();
        const int64_t delta = v.backward ? -step : step;
        if constexpr (Plain) {
            float left = float(ramp ? v.currentLeft : v.gainLeft) * VolumeUnit;
            float right = float(ramp ? v.currentRight : v.gainRight) * VolumeUnit;
            const float leftStep = ramp ? v.rampLeftStep : 0.0f;
            const float rightStep = ramp ? v.rampRightStep : 0.0f;
            p = mixPlain(out, length, data, p, delta, left, right, leftStep, rightStep);
            if (ramp) endRampSegment(v, left, right, length);
        } else if (!ramp && v.gainLeft == 0 && v.gainRight == 0) {
            // Frames times 0 leave the mix as it is (it starts at +0 and never holds -0, the
            // one value an added 0 would change), so the voice only moves on.
            p = int64_t(uint64_t(p) + uint64_t(length) * uint64_t(delta));
        } else if (!ramp) {
            p = mixSteady(out, length, data, p, delta, float(v.gainLeft) * VolumeUnit,
                          float(v.gainRight) * VolumeUnit);
        } else {
            float left = float(v.currentLeft) * VolumeUnit;
            float right = float(v.currentRight) * VolumeUnit;
            p = mixRamp(out, length, data, p, delta, left, right, v.rampLeftStep,
                        v.rampRightStep);
            endRampSegment(v, left, right, length);
        }
        out += 2 * length;
        frames -= length;

        // The 8.24 count can be one frame too high: a segment it cut short may still have
        // passed its end point, and the end is handled now rather than never (the next call
        // would find the voice beyond its end and leave it silent for good).
        if (!reachesEnd) reachesEnd = v.backward ? p <= target : p >= target;
        if (reachesEnd) {
            switch (loopKind(s)) {
                case 1: {
                    // The fraction stays; the whole frames wrap into the loop.
                    const int64_t span = s.loopLength;
                    int64_t over = (p >> 32) - (int64_t(s.loopStart) + span);
                    over %= span;
                    if (over < 0) over += span;
                    p = wholeFrames(s.loopStart + over) | int64_t(uint32_t(uint64_t(p)));
                    break;
                }
                case 2: p = reflect(v, p, loopStart, end); break;
                default: stop(v); return;
            }
        }
        storePosition(v, p);
    }
}

// A voice of the pair that the channel has left, once faded out, contributes nothing.
bool fadedSpare(const Voice& v, const Channel& ch) {
    return ch.voice != &v && v.rampFramesLeft == 0 && v.gainLeft == 0 && v.gainRight == 0 &&
           v.currentLeft == 0 && v.currentRight == 0;
}

template <bool Plain>
void mixVoices(float* destination, int frames) {
    const int count = 2 * song.channelCount;
    for (int k = 0; k < count; ++k) {
        Voice& v = song.voiceArray[k];
        if (!v.sample || fadedSpare(v, song.channelArray[k >> 1])) continue;
        mixVoice<Plain>(v, destination, frames);
    }
}

}  // namespace

void MixVoices(float* destination, int frames) { mixVoices<false>(destination, frames); }

void MixVoicesPlain(float* destination, int frames) { mixVoices<true>(destination, frames); }

}  // namespace player
