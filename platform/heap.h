// A private growable heap whose blocks are never freed one by one: the whole heap is released at
// once. Win32: HeapCreate/HeapAlloc/HeapDestroy. POSIX: a list of blocks freed together.
#pragma once
#include <cstddef>

namespace platform {

using HeapHandle = void*;

// Creates a heap with no options, no initial commitment and no maximum; returns null on failure.
HeapHandle heapCreate();
// Returns a zero-filled block from the heap, or null. Not serialised: one thread allocates.
void* heapAllocZeroed(HeapHandle heap, size_t size);
// Releases the heap and every block in it.
void heapDestroy(HeapHandle heap);

// Returns how many bytes the heap holds for its blocks, bookkeeping included (for benchmarks).
size_t heapFootprint(HeapHandle heap);

}  // namespace platform
