// Writing a whole buffer to an open file, which File and HeldFile share: the system may write
// less than it is asked to in one call.
#pragma once
#include <cstdint>

namespace platform {

// Writes all n bytes at the position of `handle` (a HANDLE on Windows, a file descriptor on
// POSIX), or returns false (see lastError).
bool writeAll(intptr_t handle, const void* source, uint32_t n);

}  // namespace platform
