// The fuzz entry point: arbitrary bytes go through the memory source into LoadModule, which
// must either build a song or refuse the bytes, without touching memory outside its blocks and
// within its memory budget. A song that loads is then played for a few seconds, as the output
// thread would render it, which must stay inside its data and take bounded time per block.
#include <cstddef>
#include <cstdint>

#include "player/heap.h"
#include "player/player.h"
#include "player/records.h"
#include "player/render.h"
#include "player/source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int Blocks = 3 * player::OutputRate / player::BlockFrames;  // about 3 s
    player::playerState.nextBlock = 0;
    if (player::PlayerLoadSong(player::MemorySource, data, size, true, false)) {
        // A song played once may end sooner.
        for (int b = 0; b < Blocks && player::FillBlock(); ++b) {
        }
    }
    player::DestroyPlayerHeap();
    return 0;
}
