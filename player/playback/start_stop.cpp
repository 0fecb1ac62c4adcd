// PlayerStart, PlayerStop and the small operations beside them. They run on the caller's thread
// and share only single words with the output thread; start and stop end that thread before
// they release or replace anything it uses.
#include "player/playback/output.h"
#include "player/playback/playback.h"
#include "player/records.h"
#include "player/render.h"

namespace player {

namespace {
// A failed start leaves the player idle.
bool fail() {
    PlayerStop();
    return false;
}
}  // namespace

bool PlayerStart(const void* module, uintptr_t size, uint32_t flags) {
    PlayerStop();
    if (module == nullptr) return false;

    const ModuleReader& reader = (flags & PLAY_MEMORY) ? MemorySource
                                 : (flags & PLAY_FILE) ? FileSource
                                                       : ResourceSource;
    // A device that does not open shows as the failed write below.
    outputDevice.open();
    if (!PlayerLoadSong(reader, module, size, (flags & PLAY_NO_LOOP) != 0,
                        (flags & PLAY_PAUSED) != 0))
        return fail();

    outputDevice.prepare(WaveBuffer, WaveBytes);
    // All 16 blocks fresh before the device starts; a song played once that ends already here
    // has nothing to play.
    do {
        if (!FillBlock()) return fail();
    } while (playerState.nextBlock != 0);

    playerState.stopRequested = 0;
    if (!outputDevice.play()) return fail();
    if (!outputThread.start(OutputThread)) return fail();
    outputThread.setTimeCritical();
    return true;
}

void PlayerStop() {
    // Also awaits a thread that shut the playback down itself at the end of a song played once.
    if (outputThread.exists()) {
        playerState.stopRequested = 1;
        outputThread.join();
    }
    ReleasePlayback();
}

void PlayerPause() { playerState.paused = 1; }

void PlayerResume() { playerState.paused = 0; }

uint32_t PlayerGetLevels() { return playerState.blockInfo[playerState.ringIndex].levels; }

uint32_t PlayerGetTime() { return playerState.blockInfo[playerState.ringIndex].timeMs; }

}  // namespace player
