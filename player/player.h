// The music player's core interface: a song set up for rendering, and the master volume. The
// playback on top (player/playback/playback.h) starts and stops the device and the thread.
#pragma once
#include <cstdint>

#include "player/source.h"

namespace player {

// Sets the player up for a song without a device or a thread: the source (reader, base, size,
// cursor 0), noLoop and paused, the output divisor (16 unless a volume was set), a fresh
// PlayerHeap, and LoadModule between the reader's open and close. The song then starts at its
// first tick with the next FillBlock. False when the source cannot be opened or the module is
// refused; the heap is then destroyed again. PlayerStart and xmrender both set up through this.
bool PlayerLoadSong(const ModuleReader& reader, const void* base, uintptr_t size, bool noLoop,
                    bool paused);

// Master volume 0..64 (above 64 counts as 64): sets the output divisor, kept across songs.
void PlayerSetVolume(uint32_t level);

}  // namespace player
