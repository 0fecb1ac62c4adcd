// PlayerHeap: the private heap that holds everything built from a module (patterns, instruments,
// samples, channels, voices). It exists from a song's start until it is stopped, and is released
// only as a whole; nothing in it is ever freed singly.
#pragma once
#include <cstddef>

namespace player {

// Creates PlayerHeap (after destroying any previous one). False when the system gives no heap.
bool CreatePlayerHeap();
// A zero-filled block of `size` bytes from PlayerHeap, or null (also when there is no heap).
// Only the starting thread allocates, before the output thread exists.
void* AllocZeroed(size_t size);
// Releases PlayerHeap and every block in it; the handle is 0 before the blocks go.
void DestroyPlayerHeap();
// True while PlayerHeap exists.
bool PlayerHeapExists();
// Bytes PlayerHeap holds for its blocks, bookkeeping included (for benchmarks).
size_t PlayerHeapFootprint();

}  // namespace player
