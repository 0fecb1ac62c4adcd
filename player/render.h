// Block rendering: the tick clock, the float mix buffer and the 16-bit wave buffer that the
// wave device plays in an endless loop.
#pragma once
#include <cstdint>

#include "player/records.h"

namespace player {

constexpr int WaveSamples = Blocks * BlockFrames * 2;  // left, right per frame
constexpr uint32_t WaveBytes = WaveSamples * sizeof(int16_t);

// 16 blocks of 1024 stereo frames, left first in each frame.
extern int16_t WaveBuffer[WaveSamples];
// One block of mixed frames, left first.
extern float MixBuffer[BlockFrames * 2];

// Renders block playerState.nextBlock of WaveBuffer and moves nextBlock on: ticks the song at
// its exact frames, mixes the pieces between ticks, converts, and records the block's song time
// and the levels of the block before. Paused: a silent block, and the song stands still.
// Returns false, leaving the block and nextBlock as they were, when the song has ended with
// noLoop set; the caller then shuts playback down.
bool FillBlock();

// Sums of the absolute values of a block's left and right samples.
struct BlockLevels {
    uint32_t left, right;
};

// A block of mixed values (BlockFrames * 2) as the device gets them: each to the nearest
// integer (ties to even), held to -32768..32767, then times 16 / divisor truncated toward zero.
// Returns the sums of the converted samples' absolute values.
BlockLevels ConvertBlock(const float* mixed, int16_t* out, int32_t divisor);

}  // namespace player
