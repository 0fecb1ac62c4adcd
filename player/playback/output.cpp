#include "player/playback/output.h"

#include "player/heap.h"
#include "player/records.h"
#include "player/render.h"

namespace player {

platform::WaveOut& outputDevice = *new platform::WaveOut;
platform::Thread& outputThread = *new platform::Thread;

void ReleasePlayback() {
    playerState.nextBlock = 0;
    outputDevice.close();
    if (PlayerHeapExists()) {
        DestroyPlayerHeap();
        playerState.ringIndex = 0;
        for (BlockInfo& entry : playerState.blockInfo) {
            entry.levels = 0;
            entry.timeMs = 0;
        }
    }
}

void OutputThread() {
    for (;;) {
        // Only bits 12..15 of the growing byte count matter: the block now playing.
        const uint32_t playing = (outputDevice.position() / BlockBytes) % Blocks;
        for (;;) {
            platform::sleepMs(5);
            if (playerState.stopRequested != 0) return;
            // The block behind the playing one is fresh: ask the device again.
            if (playerState.nextBlock == playing) break;
            if (playerState.paused == 0)
                playerState.ringIndex = (playerState.ringIndex + 1) % Blocks;
            // Behind: one block per poll, without asking again, until the last seen position.
            if (!FillBlock()) {
                // The song played once has ended: shut down from here; the thread that starts or
                // stops next awaits this one before it touches anything.
                playerState.stopRequested = 1;
                ReleasePlayback();
                return;
            }
        }
    }
}

}  // namespace player
