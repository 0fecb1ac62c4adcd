// The fuzz entry point: arbitrary bytes go through the memory source into LoadModule, which
// must either build a song or refuse the bytes, without touching memory outside its blocks and
// within its memory budget. Anything that plays a loaded song belongs after the load.
#include <cstddef>
#include <cstdint>

#include "player/heap.h"
#include "player/loader.h"
#include "player/source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!player::CreatePlayerHeap()) return 0;
    player::UseSource(player::MemorySource, data, size);
    player::source.reader.open();
    player::LoadModule();
    player::source.reader.close();
    player::DestroyPlayerHeap();
    return 0;
}
