// The music player's playback: the wave device and the output thread over the core, and the
// operations on the song that plays. The rest of the procedural interface is player/player.h.
#pragma once
#include <cstdint>

#include "player/player.h"

namespace player {

// Flags of PlayerStart; other bits are ignored. With neither PLAY_MEMORY nor PLAY_FILE the
// module is an RT_RCDATA resource: its name or integer identifier, and the handle of the module
// holding it in place of the size.
constexpr uint32_t PLAY_MEMORY = 1;   // a memory block of `size` bytes
constexpr uint32_t PLAY_FILE = 2;     // a zero-terminated file name (without PLAY_MEMORY)
constexpr uint32_t PLAY_NO_LOOP = 8;  // stop at the end of the order list instead of restarting
constexpr uint32_t PLAY_PAUSED = 16;  // start paused

// Stops whatever plays, loads the module whole into PlayerHeap, opens the default wave device,
// renders the whole looping buffer and starts the output thread. The source is not read again
// once this returns. False, with the player idle, when the module is null (only the stop is
// done), cannot be read or is refused, or the device or the thread cannot be had.
bool PlayerStart(const void* module, uintptr_t size, uint32_t flags);
// Ends the output thread, then closes the device and releases PlayerHeap; harmless when idle.
// Also awaits the thread of a song played once that has ended by itself.
void PlayerStop();
// Paused output goes on, with silence; the song stands still until PlayerResume.
void PlayerPause();
void PlayerResume();
// Of the block now playing: average |left| in the high 16 bits and average |right| in the low
// 16 bits; and the song time in milliseconds at the block's end.
uint32_t PlayerGetLevels();
uint32_t PlayerGetTime();

}  // namespace player
