// The parts of the C++ runtime that the Windows programs replace so that they need no exception
// support: allocation, and the library's error exits, which end the process instead of throwing.
//
// Allocation. The nothrow forms give null when the heap has no more, and their callers check:
// everything whose size the input decides is allocated that way. The other forms serve the
// library's strings and containers, which cannot be told of a failure; what they ask for is
// bounded (paths, message texts, the window's components, the information text of at most 512 KB
// with its conversions). When the heap has no more for them, they are served from a reserve of
// 4 MB kept apart from the heap (a heap that has run out may need more than a freed block to grow
// again), so that a handler that ran short can still compose and show its message. The reserve
// is used from its start again once every block taken from it is freed. Only an allocation that
// even the reserve cannot meet ends the process. The window's thread and the thread that looks
// for the target may both allocate (the player's thread allocates nothing), so the reserve's
// counts change under a lock.
#include <bits/functexcept.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t reserveSize = std::size_t{4} << 20;
constexpr std::size_t alignment = alignof(std::max_align_t);
alignas(alignment) unsigned char reserve[reserveSize];
std::size_t reserveUsed = 0;    // bytes from its start handed out since it was last whole
std::size_t reserveBlocks = 0;  // blocks from it not yet freed
std::atomic_flag reserveTaken = ATOMIC_FLAG_INIT;

// Holds the reserve for one thread while it changes the counts; another waits for it. Only the
// reserve's few instructions run under it, and only once the heap has run out.
class ReserveLock {
public:
    ReserveLock() {
        while (reserveTaken.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~ReserveLock() { reserveTaken.clear(std::memory_order_release); }
    ReserveLock(const ReserveLock&) = delete;
    ReserveLock& operator=(const ReserveLock&) = delete;
};

void* allocate(std::size_t size) { return std::malloc(size ? size : 1); }

void* fromReserve(std::size_t size) {
    ReserveLock lock;
    const std::size_t left = reserveSize - reserveUsed;
    if (size > left) std::abort();
    // Whole units of the alignment, at least one, so that every block has an address of its own.
    const std::size_t taken = size == 0 ? alignment : (size + alignment - 1) / alignment * alignment;
    if (taken > left) std::abort();
    void* block = reserve + reserveUsed;
    reserveUsed += taken;
    ++reserveBlocks;
    return block;
}

void release(void* block) {
    unsigned char* at = static_cast<unsigned char*>(block);
    if (at >= reserve && at < reserve + reserveSize) {
        ReserveLock lock;
        if (--reserveBlocks == 0) reserveUsed = 0;
        return;
    }
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* block = allocate(size)) return block;
    return fromReserve(size);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }

namespace std {

void __throw_bad_exception() { abort(); }
void __throw_bad_alloc() { abort(); }
void __throw_bad_array_new_length() { abort(); }
void __throw_bad_cast() { abort(); }
void __throw_bad_typeid() { abort(); }
void __throw_logic_error(const char*) { abort(); }
void __throw_domain_error(const char*) { abort(); }
void __throw_invalid_argument(const char*) { abort(); }
void __throw_length_error(const char*) { abort(); }
void __throw_out_of_range(const char*) { abort(); }
void __throw_out_of_range_fmt(const char*, ...) { abort(); }
void __throw_runtime_error(const char*) { abort(); }
void __throw_range_error(const char*) { abort(); }
void __throw_overflow_error(const char*) { abort(); }
void __throw_underflow_error(const char*) { abort(); }

}  // namespace std
