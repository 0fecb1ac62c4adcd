// The audio output: the wave device playing the core's WaveBuffer in a loop, and OutputThread,
// which re-renders each block as soon as the device has moved past it. Only start and stop
// (start_stop.cpp) use this; the device is reached through platform/wave.h only.
#pragma once
#include "platform/thread.h"
#include "platform/wave.h"
#include "player/records.h"

namespace player {

// Bytes of one block of WaveBuffer: the device's play position counts bytes.
constexpr uint32_t BlockBytes = BlockFrames * 4;

// The device and the thread. They are never destroyed: nothing stops the player when the
// program ends, so the thread may still run while the runtime shuts down.
extern platform::WaveOut& outputDevice;
extern platform::Thread& outputThread;

// The thread body: polls the play position every 5 ms and refills each block the device has
// left behind, one block per poll, until stopRequested is set. At the end of a song played once
// it releases the playback itself (ReleasePlayback) and ends; its handle stays in outputThread
// until the next PlayerStop or PlayerStart awaits it.
void OutputThread();

// Closes the device, destroys PlayerHeap and clears the ring: everything but the thread. The
// caller makes sure no output thread runs, or is that thread.
void ReleasePlayback();

}  // namespace player
