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

// Frames i and i + 1 as one 32-bit word: frame i in the low half (little-endian x86).
inline int32_t framePair(const int16_t* data, int64_t p) {
    int32_t pair;
    std::memcpy(&pair, data + (p >> 32), sizeof pair);
    return pair;
}

// Constant gains, four frames per iteration in SSE2 registers (both builds are x86 with SSE2);
// lane by lane the same operations as frameAt, so the sums are the same bits. The last frames
// one by one.
int64_t mixSteady(float* out, int frames, const int16_t* data, int64_t p, int64_t step, float left,
                  float right) {
    const __m128 gains = _mm_setr_ps(left, right, left, right);
    const __m128 weightUnit = _mm_set1_ps(WeightUnit);
    const uint32_t frac = uint32_t(uint64_t(p)), stepFrac = uint32_t(uint64_t(step));
    __m128i fracs = _mm_setr_epi32(int32_t(frac), int32_t(frac + stepFrac),
                                   int32_t(frac + 2 * stepFrac), int32_t(frac + 3 * stepFrac));
    const __m128i fracStep = _mm_set1_epi32(int32_t(4 * stepFrac));
    int k = 0;
    for (; k + 4 <= frames; k += 4) {
        const __m128i pairs =
            _mm_setr_epi32(framePair(data, p), framePair(data, p + step),
                           framePair(data, p + 2 * step), framePair(data, p + 3 * step));
        const __m128i first = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
        const __m128i second = _mm_srai_epi32(pairs, 16);
        const __m128 weight = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(fracs, 1)), weightUnit);
        const __m128 v = _mm_add_ps(_mm_cvtepi32_ps(first),
                                    _mm_mul_ps(_mm_cvtepi32_ps(_mm_sub_epi32(second, first)), weight));
        _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_mul_ps(_mm_unpacklo_ps(v, v), gains)));
        _mm_storeu_ps(out + 4,
                      _mm_add_ps(_mm_loadu_ps(out + 4), _mm_mul_ps(_mm_unpackhi_ps(v, v), gains)));
        fracs = _mm_add_epi32(fracs, fracStep);
        p += 4 * step;
        out += 8;
    }
    for (; k < frames; ++k) {
        const float a = frameAt(data, p);
        p += step;
        out[0] += a * left;
        out[1] += a * right;
        out += 2;
    }
    return p;
}

// Gains moving by a fixed step after every frame.
int64_t mixRamp(float* out, int frames, const int16_t* data, int64_t p, int64_t step, float& left,
                float& right, float leftStep, float rightStep) {
    for (int k = 0; k < frames; ++k) {
        const float a = frameAt(data, p);
        p += step;
        out[0] += a * left;
        out[1] += a * right;
        left += leftStep;
        right += rightStep;
        out += 2;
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
        uint64_t toEnd = ((uint64_t(distance) >> 8) + step24 - 1) / step24;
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
        if (!ramp) {
            p = mixSteady(out, length, data, p, delta, float(v.gainLeft) * VolumeUnit,
                          float(v.gainRight) * VolumeUnit);
        } else {
            float left = float(v.currentLeft) * VolumeUnit;
            float right = float(v.currentRight) * VolumeUnit;
            p = mixRamp(out, length, data, p, delta, left, right, v.rampLeftStep,
                        v.rampRightStep);
            v.currentLeft = int32_t(roundNearest(left * 255.0f));
            v.currentRight = int32_t(roundNearest(right * 255.0f));
            v.rampFramesLeft = int16_t(v.rampFramesLeft - length);
            if (v.rampFramesLeft == 0) {
                v.rampLeftStep = v.rampRightStep = 0.0f;
                v.currentLeft = v.gainLeft;
                v.currentRight = v.gainRight;
            }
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

}  // namespace

void MixVoices(float* destination, int frames) {
    const int count = 2 * song.channelCount;
    for (int k = 0; k < count; ++k) {
        Voice& v = song.voiceArray[k];
        if (!v.sample || fadedSpare(v, song.channelArray[k >> 1])) continue;
        mixVoice(v, destination, frames);
    }
}

}  // namespace player
