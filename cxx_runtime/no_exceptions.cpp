// The parts of the C++ runtime that the Windows programs replace so that they need no exception
// support: allocation, and the library's error exits, which end the process instead of throwing.
//
// Allocation. The nothrow forms give null when the heap has no more, and their callers check:
// everything whose size the input decides is allocated that way. The other forms serve the
// library's strings and containers, which cannot be told of a failure; what they ask for is small
// and bounded (paths, message texts, the window's components). For them 1 MB is set aside at
// start: when the heap has no more, the reserve goes back to it and the allocation is tried
// again, so that a handler that ran short can still compose and show its message. The reserve is
// taken again as soon as memory allows. Only an allocation that even the reserve cannot meet ends
// the process.
#include <bits/functexcept.h>

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t reserveSize = std::size_t{1} << 20;
void* reserve = std::malloc(reserveSize);

void* allocate(std::size_t size) { return std::malloc(size ? size : 1); }

}  // namespace

void* operator new(std::size_t size) {
    for (;;) {
        if (void* block = allocate(size)) {
            if (!reserve) reserve = std::malloc(reserveSize);
            return block;
        }
        if (!reserve) std::abort();
        std::free(reserve);
        reserve = nullptr;
    }
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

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
