#include "player/render.h"

#include <emmintrin.h>

#include <cstring>

#include "player/mixer.h"
#include "player/sequencer.h"

namespace player {

alignas(16) int16_t WaveBuffer[WaveSamples];
alignas(16) float MixBuffer[BlockFrames * 2];

BlockLevels ConvertBlock(const float* mixed, int16_t* out, int32_t divisor) {
    // Both builds are x86 with SSE2, whose rounding conversion is to nearest, ties to even.
    // Values above 65536 clamp the same whatever their rounding; below -2^31 the conversion
    // gives its integer indefinite, the most negative value, and the packing saturates to 16
    // bits either way. The quotient of |v * 16| <= 2^19 by an integer divisor is exact in double
    // up to its truncation, so it is the integer quotient.
    const __m128 high = _mm_set1_ps(65536.0f);
    const __m128d d = _mm_set1_pd(double(divisor));
    const __m128i zero = _mm_setzero_si128();
    auto rounded = [&](const float* p) { return _mm_cvtps_epi32(_mm_min_ps(_mm_loadu_ps(p), high)); };
    auto divided = [&](__m128i v) {
        v = _mm_slli_epi32(v, 4);
        const __m128i q0 = _mm_cvttpd_epi32(_mm_div_pd(_mm_cvtepi32_pd(v), d));
        const __m128i q1 =
            _mm_cvttpd_epi32(_mm_div_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(v, 0xEE)), d));
        return _mm_unpacklo_epi64(q0, q1);
    };
    // |sample| as an unsigned 16-bit value (32768 for -32768), summed in 32-bit lanes that
    // alternate left and right.
    __m128i sums = zero;
    for (int k = 0; k < BlockFrames * 2; k += 8) {
        __m128i packed = _mm_packs_epi32(rounded(mixed + k), rounded(mixed + k + 4));
        // Unity gain (the default) needs no division.
        if (divisor != 16) {
            const __m128i a = _mm_srai_epi32(_mm_unpacklo_epi16(packed, packed), 16);
            const __m128i b = _mm_srai_epi32(_mm_unpackhi_epi16(packed, packed), 16);
            packed = _mm_packs_epi32(divided(a), divided(b));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), packed);
        const __m128i sign = _mm_srai_epi16(packed, 15);
        const __m128i magnitude = _mm_sub_epi16(_mm_xor_si128(packed, sign), sign);
        sums = _mm_add_epi32(sums, _mm_add_epi32(_mm_unpacklo_epi16(magnitude, zero),
                                                 _mm_unpackhi_epi16(magnitude, zero)));
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums);
    return BlockLevels{lanes[0] + lanes[2], lanes[1] + lanes[3]};
}

namespace {

// The song's 1024 frames of this block, tick by tick; false when the song ended (noLoop).
bool renderSong() {
    int done = 0;
    while (done < BlockFrames) {
        if (song.framesToNextTick == 0) {
            if (!advanceTick()) return false;
            // Read after the tick, so a tempo change governs the tick that made it.
            song.framesToNextTick = song.framesPerTick;
        }
        const int n = BlockFrames - done < song.framesToNextTick ? BlockFrames - done
                                                                 : song.framesToNextTick;
        MixVoices(MixBuffer + 2 * done, n);
        song.elapsedMs += uint32_t(n * 20 / 960);
        song.framesToNextTick -= n;
        done += n;
    }
    return true;
}

}  // namespace

bool FillBlock() {
    std::memset(MixBuffer, 0, sizeof MixBuffer);
    const uint32_t block = playerState.nextBlock;
    if (!playerState.paused) {
        if (!renderSong()) return false;
        playerState.blockInfo[block].timeMs = song.elapsedMs;
    }

    const BlockLevels sums =
        ConvertBlock(MixBuffer, WaveBuffer + block * BlockFrames * 2, playerState.outputDivisor);
    playerState.nextBlock = (block + 1) % Blocks;
    playerState.blockInfo[playerState.nextBlock].levels =
        (sums.left / BlockFrames) << 16 | (sums.right / BlockFrames);
    return true;
}

}  // namespace player
