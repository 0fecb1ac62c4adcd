#include "platform/held_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool HeldFile::create(const char* path) {
    release();
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    handle_ = fd;
    path_ = path;
    return true;
}

bool HeldFile::write(const void* source, uint32_t n) {
    auto* in = static_cast<const unsigned char*>(source);
    while (n != 0) {
        ssize_t put = ::write(static_cast<int>(handle_), in, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        in += put;
        n -= static_cast<uint32_t>(put);
    }
    return true;
}

void HeldFile::release() {
    if (handle_ == invalid) return;
    ::close(static_cast<int>(handle_));
    ::unlink(path_.c_str());
    handle_ = invalid;
    path_.clear();
}

}  // namespace platform
