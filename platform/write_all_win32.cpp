#include "platform/write_all.h"

#include <windows.h>

namespace platform {

bool writeAll(intptr_t handle, const void* source, uint32_t n) {
    auto* in = static_cast<const unsigned char*>(source);
    // A write that stops short (Wine does on a full disk) is retried for the rest, so that the
    // failure comes with the system's reason.
    while (n != 0) {
        DWORD put = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(handle), in, n, &put, nullptr)) return false;
        if (put == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        in += put;
        n -= put;
    }
    return true;
}

}  // namespace platform
