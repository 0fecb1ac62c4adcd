// The voice mixer: resamples every sounding voice by linear interpolation at its 32.32 step and
// adds it, with its left and right gains, into a stretch of the float mix buffer.
#pragma once
#include "player/records.h"

namespace player {

// Adds the next `frames` output frames (1..1024) of every voice of song.voiceArray into
// destination (left, right per frame; a frame of a buffer that starts on a 16-byte boundary, as
// MixBuffer does) and moves the voices on: positions, loops, direction, and
// 139-frame gain ramps whenever a voice's target gains change. A voice reaching the end of an
// unlooped sample stops (sample = null). A voice that is not its channel's current voice and
// has faded out completely adds nothing and is not moved; a trigger overwrites it before it
// sounds again.
void MixVoices(float* destination, int frames);

// Does what MixVoices does with a plain frame-by-frame loop in place of the SSE2 groups: the
// reference whose every output bit MixVoices must give (the tests compare the two).
void MixVoicesPlain(float* destination, int frames);

}  // namespace player
