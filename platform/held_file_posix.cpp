/*
 * Holds a new file by descriptor and path; release closes the one and unlinks the other.
 */
#include "platform/held_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/write_all.h"

namespace platform {

bool HeldFile::create(const char* path) {
    release();
    // O_EXCL fails on a name that exists, so a file that was there before is not taken over.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    handle_ = fd;
    path_ = path;
    return true;
}

bool HeldFile::write(const void* source, uint32_t n) { return writeAll(handle_, source, n); }

void HeldFile::release() {
    if (handle_ == invalid) return;
    ::close(static_cast<int>(handle_));
    ::unlink(path_.c_str());
    handle_ = invalid;
    path_.clear();
}

}  // namespace platform
