/*
 * Keeps one heap handle that all the functions share; null means no heap, and then allocation
 * returns null, the footprint is 0 and destroying does nothing.
 */
#include "player/heap.h"

#include "platform/heap.h"

namespace player {

namespace {
platform::HeapHandle heap = nullptr;
}  // namespace

bool CreatePlayerHeap() {
    DestroyPlayerHeap();
    // A failed creation leaves the handle null, the previous heap already gone.
    heap = platform::heapCreate();
    return heap != nullptr;
}

void* AllocZeroed(size_t size) {
    return heap == nullptr ? nullptr : platform::heapAllocZeroed(heap, size);
}

void DestroyPlayerHeap() {
    platform::HeapHandle old = heap;
    heap = nullptr;
    if (old != nullptr) platform::heapDestroy(old);
}

bool PlayerHeapExists() { return heap != nullptr; }

size_t PlayerHeapFootprint() { return heap == nullptr ? 0 : platform::heapFootprint(heap); }

}  // namespace player
