#include "platform/heap.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace platform {

namespace {
// Every block carries a link to the one allocated before it, so the heap is a list that
// heapDestroy walks once. Each block is its own allocation, which lets the sanitizers see
// the exact bounds of every block.
struct alignas(std::max_align_t) BlockHeader {
    BlockHeader* previous;
};

struct Heap {
    BlockHeader* last = nullptr;
    size_t footprint = sizeof(Heap);
};
}  // namespace

HeapHandle heapCreate() { return new (std::nothrow) Heap; }

void* heapAllocZeroed(HeapHandle handle, size_t size) {
    auto* heap = static_cast<Heap*>(handle);
    if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
    auto* block = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + size));
    if (block == nullptr) return nullptr;
    block->previous = heap->last;
    heap->last = block;
    heap->footprint += sizeof(BlockHeader) + size;
    return block + 1;
}

void heapDestroy(HeapHandle handle) {
    auto* heap = static_cast<Heap*>(handle);
    if (heap == nullptr) return;
    for (BlockHeader* block = heap->last; block != nullptr;) {
        BlockHeader* previous = block->previous;
        std::free(block);
        block = previous;
    }
    delete heap;
}

size_t heapFootprint(HeapHandle handle) { return static_cast<Heap*>(handle)->footprint; }

}  // namespace platform
