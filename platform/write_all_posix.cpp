/*
 * Repeats write() from where the last call stopped until the whole buffer is taken or an error
 * ends it.
 */
#include "platform/write_all.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

bool writeAll(intptr_t handle, const void* source, uint32_t n) {
    auto* in = static_cast<const unsigned char*>(source);
    uint32_t done = 0;
    while (done < n) {
        ssize_t put = ::write(static_cast<int>(handle), in + done, n - done);
        if (put < 0) {
            // A signal interrupted the call before any byte was written, so done still holds and
            // the same rest is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<uint32_t>(put);
    }
    return true;
}

}  // namespace platform
