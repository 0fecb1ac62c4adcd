/*
 * Loads a song by selecting its source, creating the heap and running the loader between open and
 * close, and maps volume levels to the output divisor.
 */
#include "player/player.h"

#include "player/heap.h"
#include "player/loader.h"
#include "player/records.h"

namespace player {

bool PlayerLoadSong(const ModuleReader& reader, const void* base, uintptr_t size, bool noLoop,
                    bool paused) {
    UseSource(reader, base, size);
    playerState.noLoop = noLoop ? 1 : 0;
    playerState.paused = paused ? 1 : 0;
    if (playerState.outputDivisor == 0) playerState.outputDivisor = 16;
    if (!CreatePlayerHeap()) return false;
    // A source that cannot be opened delivers nothing: no load on stale data.
    const bool loaded = source.reader.open() && LoadModule();
    source.reader.close();
    if (!loaded) DestroyPlayerHeap();
    return loaded;
}

void PlayerSetVolume(uint32_t level) {
    // Gain is 16 / divisor: level 64 gives 16, unity; level 0's divisor exceeds any scaled sample,
    // so the quotient truncates to 0.
    playerState.outputDivisor = level == 0 ? 0x7FFFFFD0 : level <= 64 ? int32_t(80 - level) : 16;
}

}  // namespace player
