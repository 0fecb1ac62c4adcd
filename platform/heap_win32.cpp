/*
 * Maps the heap functions straight onto a private Win32 heap, whose HANDLE serves as the
 * HeapHandle.
 */
#include "platform/heap.h"

#include <windows.h>

namespace platform {

HeapHandle heapCreate() { return HeapCreate(0, 0, 0); }

void* heapAllocZeroed(HeapHandle heap, size_t size) {
    return HeapAlloc(static_cast<HANDLE>(heap), HEAP_ZERO_MEMORY | HEAP_NO_SERIALIZE, size);
}

void heapDestroy(HeapHandle heap) { HeapDestroy(static_cast<HANDLE>(heap)); }

size_t heapFootprint(HeapHandle heap) {
    size_t total = 0;
    PROCESS_HEAP_ENTRY entry{};
    // The zeroed entry makes HeapWalk start at the first block; free ranges are not counted.
    while (HeapWalk(static_cast<HANDLE>(heap), &entry))
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData + entry.cbOverhead;
    return total;
}

}  // namespace platform
