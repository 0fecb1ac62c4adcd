#include "player/render.h"

#include <emmintrin.h>

#include <cstring>

#include "player/mixer.h"
#include "player/sequencer.h"

namespace player {

alignas(16) int16_t WaveBuffer[WaveSamples];
alignas(16) float MixBuffer[BlockFrames * 2];

void ConvertBlock(const float* mixed, int16_t* out, int32_t divisor) {
    // Both builds are x86 with SSE2, whose rounding conversion is to nearest, ties to even.
    // Values beyond +-65536 clamp the same whatever their rounding; the packing saturates to
    // 16 bits. The quotient of |v * 16| <= 2^19 by an integer divisor is exact in double up to
    // its truncation, so it is the integer quotient.
    const __m128 high = _mm_set1_ps(65536.0f), low = _mm_set1_ps(-65536.0f);
    const __m128d d = _mm_set1_pd(double(divisor));
    auto rounded = [&](const float* p) {
        return _mm_cvtps_epi32(_mm_max_ps(_mm_min_ps(_mm_loadu_ps(p), high), low));
    };
    auto divided = [&](__m128i v) {
        v = _mm_slli_epi32(v, 4);
        const __m128i q0 = _mm_cvttpd_epi32(_mm_div_pd(_mm_cvtepi32_pd(v), d));
        const __m128i q1 =
            _mm_cvttpd_epi32(_mm_div_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(v, 0xEE)), d));
        return _mm_unpacklo_epi64(q0, q1);
    };
    for (int k = 0; k < BlockFrames * 2; k += 8) {
        __m128i packed = _mm_packs_epi32(rounded(mixed + k), rounded(mixed + k + 4));
        // Unity gain (the default) needs no division.
        if (divisor != 16) {
            const __m128i a = _mm_srai_epi32(_mm_unpacklo_epi16(packed, packed), 16);
            const __m128i b = _mm_srai_epi32(_mm_unpackhi_epi16(packed, packed), 16);
            packed = _mm_packs_epi32(divided(a), divided(b));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), packed);
    }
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

    int16_t* out = WaveBuffer + block * BlockFrames * 2;
    ConvertBlock(MixBuffer, out, playerState.outputDivisor);
    uint32_t left = 0, right = 0;
    for (int k = 0; k < BlockFrames; ++k) {
        left += uint32_t(out[2 * k] < 0 ? -out[2 * k] : out[2 * k]);
        right += uint32_t(out[2 * k + 1] < 0 ? -out[2 * k + 1] : out[2 * k + 1]);
    }

    playerState.nextBlock = (block + 1) % Blocks;
    playerState.blockInfo[playerState.nextBlock].levels =
        (left / BlockFrames) << 16 | (right / BlockFrames);
    return true;
}

}  // namespace player
