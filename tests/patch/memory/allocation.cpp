/*
 * Replaces the program's global operator new and delete, sending every form defined here through
 * one allocate and one release. Those two keep a running total of the bytes held, and allocate can
 * also fail one chosen allocation. Creating a FailingAllocations arms that countdown and
 * destroying it disarms it. The state is shared by the whole program and has no lock, so it serves
 * one such object and one thread at a time.
 */
#include "allocation.h"

#include <cstdlib>
#include <malloc.h>
#include <new>

namespace testing_memory {

namespace {

bool armed = false;
size_t allowedLeft = 0;
bool failure = false;
size_t held = 0;

constexpr size_t large = 4096;

void* allocate(size_t size, bool nothrow) {
    if (armed && (nothrow || size >= large)) {
        if (allowedLeft == 0) {
            // Disarmed before failing, so just one allocation fails and the code handling it can
            // allocate again, for instance for an error text.
            armed = false;
            failure = true;
            if (nothrow) return nullptr;
            throw std::bad_alloc();
        }
        --allowedLeft;
    }
    // malloc may return null for size 0, which would look like a failure.
    void* block = std::malloc(size ? size : 1);
    if (!block) {
        if (nothrow) return nullptr;
        throw std::bad_alloc();
    }
    // The usable size, not the requested one, because release has only the pointer and must
    // subtract the same number.
    held += malloc_usable_size(block);
    return block;
}

void release(void* block) {
    if (!block) return;
    // Must be asked before free, while the block is still valid.
    held -= malloc_usable_size(block);
    std::free(block);
}

}  // namespace

FailingAllocations::FailingAllocations(size_t allowed) {
    armed = true;
    allowedLeft = allowed;
    failure = false;
}

FailingAllocations::~FailingAllocations() { armed = false; }

bool FailingAllocations::failed() const { return failure; }

size_t bytesHeld() { return held; }

}  // namespace testing_memory

using testing_memory::allocate;
using testing_memory::release;

void* operator new(std::size_t size) { return allocate(size, false); }
void* operator new[](std::size_t size) { return allocate(size, false); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, true); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, true); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
